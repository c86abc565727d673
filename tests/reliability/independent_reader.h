#pragma once
// The tables a writer left, read by an independent reader (python3-dbfread): each table's size
// checked against its header, every record read (one record past the count is an append
// stopped before its count was written, which the engine does not show), and no record of a
// declaration table or of the declarants with a blank key.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

inline bool have_dbfread() { return std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") == 0; }

// Every table under root (a staging folder of an interrupted installation, which the office
// never reads, passed over). Empty when all are whole, otherwise what is wrong.
inline std::string damaged_tables(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::string command = "/usr/bin/python3 - ";
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::directory_entry& entry = *it;
    if (entry.is_directory() && entry.path().filename().string().starts_with(".taxelia-kit.")) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".DBF" || ext == ".RES" || ext == ".DB1") &&
        entry.path().stem() != "LIQMEMOR")
      command += " '" + entry.path().string() + "'";
  }
  command += " <<'EOF'\n"
             "import os, sys, dbfread\n"
             "def blank(v): return v is None or (isinstance(v, str) and not v.strip())\n"
             "for path in sys.argv[1:]:\n"
             "    with open(path, 'rb') as f: h = f.read(32)\n"
             "    count = int.from_bytes(h[4:8], 'little'); start = int.from_bytes(h[8:10], 'little')\n"
             "    length = int.from_bytes(h[10:12], 'little'); size = os.path.getsize(path)\n"
             "    if size < start + count * length:\n"
             "        print(path, 'counts', count, 'holds', (size - start) // length); continue\n"
             "    try:\n"
             "        t = dbfread.DBF(path, load=True, encoding='cp850')\n"
             "        n = len(t.records) + len(t.deleted)\n"
             "        if not count <= n <= count + 1: print(path, 'read', n, 'of', count)\n"
             "        keys = [k for k in (['PERIODO', 'MODELO', 'EMPRESA'], ['NUMERO']) if set(k) <= set(t.field_names)]\n"
             "        if keys and os.path.basename(path).upper().startswith(('LIQEMPRE', 'LIQRETEN', 'LIQFRACC', 'LIQIVA', 'LIQSOCIE', 'LIQ390')):\n"
             "            for r in t.records:\n"
             "                if any(blank(r[k]) for k in keys[0]): print(path, 'record with a blank key', dict((k, r[k]) for k in keys[0]))\n"
             "    except Exception as e: print(path, e)\n"
             "EOF\n";
  std::string said;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) said += buf;
    if (::pclose(pipe) != 0) said += "(the reader failed)";
  }
  return said;
}

}  // namespace testing_support
