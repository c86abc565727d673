#pragma once
// Runs the whole program headless on a fresh office folder: type keys, look at the screen at
// chosen moments, read the exit code. Scenario tests of every part of the program use it.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/model_families.h"
#include "app/routines.h"
#include "edition/install.h"
#include "edition/settings_template.h"
#include "runtime/keys/keys.h"
#include "runtime/memfile/memfile.h"
#include "runtime/screen/console.h"
#include "runtime/screen/headless.h"
#include "runtime/system/paths.h"
#include "runtime/text/cp850.h"
#include "shell/liq.h"

namespace taxelia::testing {

class Scenario {
 public:
  // A fresh installation in ROOT/TAXEL22 under a temporary root folder.
  explicit Scenario(bool colors = true) : backend_(colors) {
    char pattern[] = "/tmp/taxelia-scenario-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    folder_ = root_ / "TAXEL22";
    std::filesystem::create_directories(folder_);
    std::string error;
    if (!install_edition(folder_, error)) throw std::runtime_error("the edition kit could not be installed: " + error);
    previous_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    rt::set_working_folder(folder_);
    rt::console().set_backend(&backend_);
    rt::console().clear_keys();
    register_models();
    connect_routines();
  }
  ~Scenario() {
    rt::console().set_backend(nullptr);
    std::error_code ec;
    std::filesystem::current_path(previous_dir_, ec);
    std::filesystem::remove_all(root_, ec);
  }
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  const std::filesystem::path& root() const { return root_; }

  // Keys: text is written in UTF-8 and typed as CP850 characters.
  Scenario& type(std::string_view utf8) {
    backend_.type(rt::cp(utf8));
    return *this;
  }
  Scenario& press(int key) {
    backend_.push(key);
    return *this;
  }
  // Runs check when the program next waits for a key after those queued so far.
  Scenario& then(std::function<void()> check) {
    backend_.probe(std::move(check));
    return *this;
  }

  // The office's working period in its settings, written before the first start: quarter
  // "4T" and month "12" for the year's end, when the annual returns are filed.
  void working_period(std::string_view quarter, std::string_view month) {
    rt::Variables settings = settings_template();
    settings.set("MMEMTRIM", std::string(quarter));
    settings.set("MMEMMES", std::string(month));
    std::string error;
    if (!rt::save_memfile(folder_ / "LIQMEMOR.MEM", settings, "MMEM", error))
      throw std::runtime_error("the settings could not be written: " + error);
  }
  // The first start, which takes the edition's tables into use, then leaves the program.
  std::optional<int> first_start() {
    press(rt::key::kEnter).type("-+");
    return run();
  }

  // Runs the program: its exit code, or nullopt when it was still waiting for keys.
  std::optional<int> run() {
    try {
      return LIQ();
    } catch (const rt::KeysExhausted&) {
      return std::nullopt;
    }
  }

  // A screen row as UTF-8 text.
  static std::string row(int r) { return rt::to_utf8(rt::console().screen().row_text(r)); }
  // n screen columns of a row from column c, as UTF-8 text.
  static std::string cells(int r, int c, std::size_t n) {
    return rt::to_utf8(rt::console().screen().row_text(r).substr(static_cast<std::size_t>(c), n));
  }
  int bells() const { return backend_.bells(); }
  rt::HeadlessBackend& backend() { return backend_; }

 private:
  rt::HeadlessBackend backend_;
  std::filesystem::path root_, folder_, previous_dir_;
};

}  // namespace taxelia::testing
