#pragma once
// A temporary data folder per test and a few helpers shared by the table tests.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/table/table.h"

namespace rt::testing {

class TableEngine : public ::testing::Test {
 protected:
  TableEngine() {
    std::string pattern = (std::filesystem::temp_directory_path() / "taxtable-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    set_deleted_visible(false);
  }
  ~TableEngine() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    set_deleted_visible(false);
  }
  std::filesystem::path at(const std::string& name) const { return dir_ / name; }

  // A declarant-like table: NUMERO N(3), NOMBRE C(20), IMPORTE N(10,2), FECHA D, ACTIVO L.
  std::filesystem::path make_declarants(const std::string& name = "LIQEMPRE.DBF") const {
    const auto path = at(name);
    Table::create(path, {{"NUMERO", 'N', 3, 0}, {"NOMBRE", 'C', 20, 0}, {"IMPORTE", 'N', 10, 2},
                         {"FECHA", 'D', 8, 0}, {"ACTIVO", 'L', 1, 0}});
    return path;
  }

  // Appends records with these numbers and names (locked, written, released).
  static void add(Table& t, const std::vector<std::pair<int, std::string>>& rows) {
    for (const auto& [number, name] : rows) {
      ASSERT_TRUE(t.append_blank());
      t.put("NUMERO", number);
      t.put("NOMBRE", name);
      t.unlock();
    }
  }

  // Record numbers visited from the top in the current order.
  static std::vector<std::uint32_t> walk(Table& t) {
    std::vector<std::uint32_t> out;
    for (t.go_top(); !t.eof(); t.skip()) out.push_back(t.recno());
    return out;
  }

  std::filesystem::path dir_;
};

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A child process running body; its exit code is body's result (0 = success). The parent
// and the child talk through two pipes: signal()/wait_signal() in either direction.
class Child {
 public:
  explicit Child(const std::function<int(Child&)>& body) {
    if (pipe(to_parent_) != 0 || pipe(to_child_) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      in_child_ = true;
      int code = 1;
      try {
        code = body(*this);
      } catch (...) {
        code = 99;
      }
      _exit(code);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      finish();
    }
    for (int fd : {to_parent_[0], to_parent_[1], to_child_[0], to_child_[1]}) close(fd);
  }
  // From the child to the parent or the other way round.
  void signal() { (void)!write(in_child_ ? to_parent_[1] : to_child_[1], "x", 1); }
  bool wait_signal() {
    char c;
    return read(in_child_ ? to_child_[0] : to_parent_[0], &c, 1) == 1;
  }
  void kill_now() { kill(pid_, SIGKILL); }
  // Waits for the child to end; its exit code (-1 when killed).
  int finish() {
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int to_parent_[2] = {-1, -1}, to_child_[2] = {-1, -1};
  bool in_child_ = false, reaped_ = false;
};

}  // namespace rt::testing
