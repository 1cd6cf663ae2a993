#include "engine/storage/Prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/Log.h"

namespace engine {

namespace {

enum Kind { kInt = 0, kFloat = 1, kString = 2 };

struct Value {
    Kind kind = kInt;
    int i = 0;
    float f = 0;
    std::string s;
};

struct Store {
    std::string path;
    sqlite3* db = nullptr;
    std::map<std::string, Value> values;
    std::set<std::string> dirty;
};

Store& S() {
    static Store s;
    return s;
}

bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        if (error) *error = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// Opens the database and reads every value; false with a reason when the file is not a usable store.
bool OpenAndRead(const std::string& path, sqlite3** out, std::map<std::string, Value>& values,
                 std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    bool ok = Exec(db, "PRAGMA synchronous=FULL;", &error) &&
              Exec(db,
                   "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                   "ival INTEGER, fval REAL, sval TEXT);",
                   &error);
    if (ok) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &st, nullptr);
        if (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            auto txt = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!txt || std::string(txt) != "ok") {
                ok = false;
                error = txt ? txt : "integrity check failed";
            }
        } else {
            ok = false;
            error = sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
    }
    if (ok) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval, sval FROM prefs;", -1, &st, nullptr);
        if (rc != SQLITE_OK) {
            ok = false;
            error = sqlite3_errmsg(db);
        } else {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                auto key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                if (!key) continue;
                Value v;
                int kind = sqlite3_column_int(st, 1);
                if (kind == kInt) {
                    v.kind = kInt;
                    v.i = static_cast<int>(sqlite3_column_int64(st, 2));
                } else if (kind == kFloat) {
                    v.kind = kFloat;
                    v.f = static_cast<float>(sqlite3_column_double(st, 3));
                } else if (kind == kString) {
                    v.kind = kString;
                    auto t = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
                    v.s = t ? t : "";
                } else {
                    continue;  // a row of an unknown kind is left on disk untouched
                }
                values[key] = std::move(v);
            }
            if (rc != SQLITE_DONE) {
                ok = false;
                error = sqlite3_errmsg(db);
            }
            sqlite3_finalize(st);
        }
    }
    if (!ok) {
        sqlite3_close(db);
        values.clear();
        return false;
    }
    *out = db;
    return true;
}

std::string Stamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof(buf), "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

bool Prefs::Open(const std::string& path) {
    Store& s = S();
    if (s.db) Close();
    s.values.clear();
    s.dirty.clear();
    s.path = path;
    if (path.empty()) return true;

    std::string error;
    if (OpenAndRead(path, &s.db, s.values, error)) return true;

    // Unreadable: keep the file for inspection and start over with a fresh one.
    std::string aside = path + ".corrupt-" + Stamp();
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::error_code ec2;
        if (std::filesystem::exists(path + suffix, ec2))
            std::filesystem::rename(path + suffix, aside + suffix, ec2);
    }
    Log::Error(
        "The preference store {0} could not be read ({1}); it was moved to {2} and a new one was started",
        path, error, ec ? std::string("(could not move it: ") + ec.message() + ")" : aside);
    std::string error2;
    if (!OpenAndRead(path, &s.db, s.values, error2)) {
        Log::Error("The preference store {0} could not be created ({1}); settings are kept in memory only",
                   path, error2);
        s.db = nullptr;
    }
    return false;
}

void Prefs::Close() {
    Store& s = S();
    if (s.db) {
        Save();
        sqlite3_close(s.db);
        s.db = nullptr;
    }
}

void Prefs::Discard() {
    Store& s = S();
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    s.values.clear();
    s.dirty.clear();
}

const std::string& Prefs::path() {
    return S().path;
}

int Prefs::GetInt(const std::string& key, int def) {
    auto& v = S().values;
    auto it = v.find(key);
    return it != v.end() && it->second.kind == kInt ? it->second.i : def;
}

float Prefs::GetFloat(const std::string& key, float def) {
    auto& v = S().values;
    auto it = v.find(key);
    return it != v.end() && it->second.kind == kFloat ? it->second.f : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
    auto& v = S().values;
    auto it = v.find(key);
    return it != v.end() && it->second.kind == kString ? it->second.s : def;
}

void Prefs::SetInt(const std::string& key, int value) {
    Value v;
    v.kind = kInt;
    v.i = value;
    S().values[key] = v;
    S().dirty.insert(key);
}

void Prefs::SetFloat(const std::string& key, float value) {
    Value v;
    v.kind = kFloat;
    v.f = value;
    S().values[key] = v;
    S().dirty.insert(key);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Value v;
    v.kind = kString;
    v.s = value;
    S().values[key] = std::move(v);
    S().dirty.insert(key);
}

bool Prefs::HasKey(const std::string& key) {
    return S().values.count(key) != 0;
}

PrefKind Prefs::KindOf(const std::string& key) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it == v.end()) return PrefKind::None;
    return it->second.kind == kInt ? PrefKind::Int : it->second.kind == kFloat ? PrefKind::Float : PrefKind::String;
}

int Prefs::pendingChanges() {
    return static_cast<int>(S().dirty.size());
}

std::vector<std::string> Prefs::Keys() {
    std::vector<std::string> out;
    for (auto& [k, v] : S().values)
        out.push_back(k);
    return out;
}

bool Prefs::Save() {
    Store& s = S();
    if (!s.db || s.dirty.empty()) return s.db != nullptr || s.path.empty();
    std::string error;
    if (!Exec(s.db, "BEGIN IMMEDIATE;", &error)) {
        Log::Error("Could not save preferences to {0}: {1}", s.path, error);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(
        s.db, "INSERT OR REPLACE INTO prefs(key, kind, ival, fval, sval) VALUES(?,?,?,?,?);", -1, &st,
        nullptr);
    bool ok = rc == SQLITE_OK;
    for (auto it = s.dirty.begin(); ok && it != s.dirty.end(); ++it) {
        const Value& v = s.values[*it];
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        sqlite3_bind_text(st, 1, it->c_str(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, v.kind);
        if (v.kind == kInt) sqlite3_bind_int64(st, 3, v.i);
        if (v.kind == kFloat) sqlite3_bind_double(st, 4, v.f);
        if (v.kind == kString)
            sqlite3_bind_text(st, 5, v.s.c_str(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    if (!ok) error = sqlite3_errmsg(s.db);
    sqlite3_finalize(st);
    if (ok && Exec(s.db, "COMMIT;", &error)) {
        s.dirty.clear();
        return true;
    }
    Exec(s.db, "ROLLBACK;", nullptr);
    Log::Error("Could not save preferences to {0}: {1}", s.path, error);
    return false;
}

void Prefs::ResetForTests() {
    S().values.clear();
    S().dirty.clear();
}

}  // namespace engine
