// Makes a database file from the schema: mkdb [--keep] SCHEMA.sql OUT
// With --keep an existing OUT is left exactly as it is.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Runs the schema into a temporary file beside OUT and gives it the name OUT only once all the SQL
// has succeeded, so failing SQL leaves an earlier OUT as it was.
int main(int argc, char** argv) {
    bool keep = false;
    int i = 1;
    if (i < argc && std::string(argv[i]) == "--keep") {
        keep = true;
        ++i;
    }
    // Two names must remain: argc is 3 without --keep, 4 with it.
    if (argc - i != 2) {
        std::fprintf(stderr, "usage: mkdb [--keep] SCHEMA.sql OUT\n");
        return 2;
    }
    const std::filesystem::path schema = argv[i], out = argv[i + 1];
    if (keep && std::filesystem::exists(out)) return 0;

    std::ifstream in(schema);
    if (!in) {
        std::fprintf(stderr, "mkdb: cannot read %s\n", schema.c_str());
        return 1;
    }
    std::stringstream sql;
    sql << in.rdbuf();

    // A bare OUT such as "a.mdb" has an empty parent path, so "." stands in.
    std::filesystem::create_directories(out.parent_path().empty() ? "." : out.parent_path());
    const std::filesystem::path tmp = out.string() + ".tmp";
    // A leftover from an interrupted run would otherwise be opened with its old tables still
    // inside.
    std::filesystem::remove(tmp);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "mkdb: cannot create %s\n", tmp.c_str());
        return 1;
    }
    char* msg = nullptr;
    if (sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
        std::fprintf(stderr, "mkdb: %s\n", msg ? msg : "error");
        sqlite3_free(msg);
        sqlite3_close(db);
        std::filesystem::remove(tmp);
        return 1;
    }
    sqlite3_close(db);
    // Same folder, so the rename stays within one file system; it replaces an existing OUT.
    std::filesystem::rename(tmp, out);
    return 0;
}
