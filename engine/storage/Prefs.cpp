/*
 * Keeps preferences in memory and saves them to an SQLite file from a writer thread. Reads and
 * sets work on the main thread's map; a set also marks its key dirty. HandOver copies dirty values
 * into a shared queue once a frame, and Commit writes that queue in one transaction, called by the
 * writer, by Save or on closing. Open reads the whole store first, moves a damaged or refusing
 * file aside, and falls back to a session in memory when no store can be used. Close stops the
 * writer before the last commit.
 */
#include "engine/storage/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

namespace {

// These numbers are stored in the kind column, so changing one would make existing rows read as
// another kind.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

struct Value {
    Kind kind = kInt;
    int i = 0;
    float f = 0;
    std::string s;

    // Only the member that belongs to the kind counts. Put relies on this to skip sets that change
    // nothing.
    bool operator==(const Value& o) const {
        if (kind != o.kind) return false;
        return kind == kInt ? i == o.i : kind == kFloat ? f == o.f : s == o.s;
    }
};

using Values = std::map<std::string, Value>;

// How long one statement waits for another program's lock before it gives up.
constexpr int kBusyTimeoutMs = 2000;
// After a failed commit the writer tries again this much later (or when new changes come).
constexpr auto kRetryAfterFailure = std::chrono::seconds(1);

// The database and the changes handed to it, shared by the main thread and the writer thread.
struct Disk {
    std::mutex commitMutex;  // one commit at a time; `db` is used only while it is held
    sqlite3* db = nullptr;
    std::mutex m;  // guards the fields below
    std::condition_variable cv;
    Values handed;
    bool stop = false;
    std::string failure;  // why the last commit failed; empty after a success
    std::thread writer;

    // Destroying a joinable std::thread would end the program, so the writer is joined here.
    // Nothing is committed; Prefs::Close does that.
    ~Disk() {
        {
            std::lock_guard l(m);
            stop = true;
        }
        cv.notify_all();
        if (writer.joinable()) writer.join();
    }
};

// The main thread's side. `values` answers the reads and `dirty` names the keys changed since the
// last HandOver, both without a lock because the writer touches only `disk`. `persistent` is true
// while a database is open and its writer runs.
struct Store {
    std::string path;
    Values values;
    std::set<std::string> dirty;
    bool persistent = false;
    bool failureReported = false;
    double lockWait = 10.0;
    Disk disk;
};

Store& S() {
    static Store s;
    return s;
}

// ---- the database ----------------------------------------------------------------------------------

enum class Outcome {
    Ok,
    Busy,      // another program holds it locked
    Damaged,   // not a readable store
    Refused,   // readable, but writes are refused
    Unusable,  // cannot be opened or read for a reason of the machine (permissions, I/O, space)
};

Outcome Classify(int rc) {
    // Extended result codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff is 5, SQLITE_BUSY.
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Outcome::Busy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // e.g. a table of another shape
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
            return Outcome::Damaged;
        default:
            // Open leaves an unusable file where it is, while a damaged one is moved away, so a
            // code that says nothing about the content belongs here.
            return Outcome::Unusable;
    }
}

// A write that fails for a reason of the file itself (read-only, a view or a trigger in the
// table's place) is a refusal; a lock, damage or the machine are what they are.
Outcome ClassifyWrite(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Outcome::Busy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Outcome::Damaged;
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_NOMEM:
        case SQLITE_CANTOPEN:
            return Outcome::Unusable;
        default:
            return Outcome::Refused;
    }
}

// Runs one statement; false with the reason and the result code when it fails.
bool Exec(sqlite3* db, const char* sql, std::string* error, int* code = nullptr) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (code) *code = rc;
    if (rc != SQLITE_OK) {
        // SQLite may fail without a message of its own, so the text of the result code stands in.
        if (error) *error = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// REPLACE swaps the whole row, so a key that changes its kind keeps nothing of the old value.
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO prefs(key, kind, ival, fval, sval) VALUES(?,?,?,?,?);";

int BindAndStep(sqlite3_stmt* st, const std::string& key, const Value& v) {
    sqlite3_reset(st);
    // A reset keeps the old bindings. Without this an integer written after a string would carry
    // that string in its sval column; unbound columns become NULL.
    sqlite3_clear_bindings(st);
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, v.kind);
    if (v.kind == kInt) sqlite3_bind_int64(st, 3, v.i);
    if (v.kind == kFloat) sqlite3_bind_double(st, 4, v.f);
    if (v.kind == kString)
        sqlite3_bind_text(st, 5, v.s.c_str(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
    return sqlite3_step(st);
}

// Writes the batch in one transaction; nothing of it is kept when it fails.
bool WriteBatch(sqlite3* db, const Values& batch, std::string& error) {
    // IMMEDIATE takes the write lock at the start, so another program's lock shows up here and not
    // halfway through the batch.
    if (!Exec(db, "BEGIN IMMEDIATE;", &error)) return false;
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, kUpsert, -1, &st, nullptr) == SQLITE_OK;
    for (auto it = batch.begin(); ok && it != batch.end(); ++it)
        ok = BindAndStep(st, it->first, it->second) == SQLITE_DONE;
    // Read before the finalize and the rollback, since later calls on the connection replace the
    // message.
    if (!ok) error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    if (ok && Exec(db, "COMMIT;", &error)) return true;
    // A COMMIT that fails on a lock leaves the transaction open, and the next BEGIN would then be
    // refused.
    Exec(db, "ROLLBACK;", nullptr);
    return false;
}

// `db` is set only for Ok, and the caller then has to close it. `values` is filled for Ok and
// Refused and empty otherwise.
struct ReadResult {
    Outcome outcome = Outcome::Ok;
    std::string error;
    sqlite3* db = nullptr;
    Values values;
    struct Wide {
        std::string key;
        long long stored;
        int reads;
    };
    std::vector<Wide> wide;  // integers outside the 32-bit range
};

Outcome Fail(ReadResult& r, sqlite3* db, int rc, Outcome outcome) {
    // Must run before the connection is closed, as the message belongs to it. `db` is null when
    // SQLite could not even allocate the handle.
    r.error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return r.outcome = outcome;
}

// Opens the database, reads every value and makes sure writes are taken.
ReadResult OpenAndRead(const std::string& path, int busyTimeoutMs) {
    ReadResult r;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Each way out goes through here. A failed open can still return a handle that needs closing,
    // and sqlite3_close refuses while a statement is open, so statements are finalized before this
    // is called. A refused store keeps its values because Open carries them on.
    auto done = [&](Outcome o) {
        if (o == Outcome::Ok) {
            r.db = db;
        } else {
            sqlite3_close(db);
            if (o != Outcome::Refused) r.values.clear();
        }
        r.outcome = o;
        return r;
    };
    if (rc != SQLITE_OK) {
        Fail(r, db, rc, Classify(rc));
        return done(Classify(rc));
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    int code = SQLITE_OK;
    // With FULL, SQLite syncs to disk at its critical moments, so commits are slower; this is one
    // reason they are left to the writer thread.
    if (!Exec(db, "PRAGMA synchronous=FULL;", &r.error, &code)) return done(Classify(code));

    // Reading first: a store that cannot be written to may still hold the player's values.
    sqlite3_stmt* st = nullptr;
    // A sound database answers with a single row "ok"; otherwise the first row describes a problem
    // and becomes the error text.
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
        Fail(r, db, rc, Classify(rc));
        sqlite3_finalize(st);
        return done(Classify(rc));
    }
    auto txt = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    std::string check = txt ? txt : "integrity check failed";
    sqlite3_finalize(st);
    if (check != "ok") {
        r.error = check;
        return done(Outcome::Damaged);
    }

    // A view named prefs counts as well: its values can be read, and the trial write below then
    // reports the refusal. Looking for tables only would lead to a CREATE TABLE that fails with
    // nothing read.
    bool hasTable = false;
    rc = sqlite3_prepare_v2(db,
                            "SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND name='prefs';",
                            -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    hasTable = rc == SQLITE_ROW;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Fail(r, db, rc, Classify(rc));
        return done(Classify(rc));
    }
    if (!hasTable &&
        !Exec(db,
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, "
              "fval REAL, sval TEXT);",
              &r.error, &code))
        return done(ClassifyWrite(code));

    rc = sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval, sval FROM prefs;", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        Fail(r, db, rc, Classify(rc));
        return done(Classify(rc));
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The table made here forbids a null key, but a view or a foreign table may return one.
        if (!key) continue;
        Value v;
        int kind = sqlite3_column_int(st, 1);
        if (kind == kInt) {
            v.kind = kInt;
            sqlite3_int64 raw = sqlite3_column_int64(st, 2);
            // 3000000000 becomes 2147483647 and is noted in `wide` for the warning. Reading does
            // not change the row on disk.
            v.i = raw > INT_MAX ? INT_MAX : raw < INT_MIN ? INT_MIN : static_cast<int>(raw);
            if (v.i != raw) r.wide.push_back({key, static_cast<long long>(raw), v.i});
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
        r.values[key] = std::move(v);
    }
    // The loop also ends on an error. A store read halfway is not used, so done() drops the rows
    // gathered so far.
    if (rc != SQLITE_DONE) {
        Fail(r, db, rc, Classify(rc));
        sqlite3_finalize(st);
        return done(Classify(rc));
    }
    sqlite3_finalize(st);

    // A trial write, rolled back: a view or a trigger in the table's place refuses every save.
    if (!Exec(db, "BEGIN IMMEDIATE;", &r.error, &code)) return done(ClassifyWrite(code));
    rc = sqlite3_prepare_v2(db, kUpsert, -1, &st, nullptr);
    // Uses the same statement as real saves, so it meets the same obstacles. The rollback also
    // restores a row that happened to have this key.
    if (rc == SQLITE_OK) rc = BindAndStep(st, std::string("\x01write-check"), Value{});
    if (rc != SQLITE_DONE) r.error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    Exec(db, "ROLLBACK;", nullptr);
    if (rc != SQLITE_DONE) return done(ClassifyWrite(rc));
    // The caller's timeout was for opening and may be 0; the commits that follow use the normal
    // wait.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return done(Outcome::Ok);
}

std::string Stamp() {
    // UTC in the form yyyymmdd-hhmmss. Two moves in one second get the same stamp, which is why
    // MoveAside also counts up.
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof(buf), "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// SQLite finds these by the database's name, so they have to move with it: a journal left behind
// would be taken for the new store's.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

bool Taken(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as taken too; a rename could
    // replace it.
    if (fs::exists(fs::symlink_status(name, ec))) return true;
    for (const char* suffix : kCompanions)
        if (fs::exists(fs::symlink_status(name + suffix, ec))) return true;
    return false;
}

// Moves the store and its journal files to a name of their own; empty (with the reason) when the
// move failed.
std::string MoveAside(const std::string& path, const char* why, std::string& error) {
    // For a store "prefs" and the reason "corrupt" this gives "prefs.corrupt-" and the stamp, then
    // the same with "-2", "-3" and so on until neither the name nor its companions exist.
    const std::string base = path + "." + why + "-" + Stamp();
    std::string aside = base;
    for (int n = 2; Taken(aside); ++n)
        aside = base + "-" + std::to_string(n);
    std::error_code ec;
    // The main file goes first, so a failure here leaves the whole set in place.
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* suffix : kCompanions) {
        std::error_code ec2;
        if (std::filesystem::exists(path + suffix, ec2))
            std::filesystem::rename(path + suffix, aside + suffix, ec2);
    }
    return aside;
}

// ---- the writer ----------------------------------------------------------------------------------------

// Commits everything handed over so far in one transaction; on failure it stays handed over
// (behind anything newer) for the next try.
void Commit(Disk& d) {
    // Held from taking the batch to its end, so an older batch cannot land after a newer one. The
    // lock order is commitMutex, then m; m is released during the disk work so that HandOver does
    // not wait for it.
    std::lock_guard c(d.commitMutex);
    Values batch;
    {
        std::lock_guard l(d.m);
        batch.swap(d.handed);
    }
    if (batch.empty()) return;
    std::string error;
    bool ok = d.db && WriteBatch(d.db, batch, error);
    std::lock_guard l(d.m);
    if (ok) {
        d.failure.clear();
        return;
    }
    d.failure = d.db ? error : "the store is closed";
    // If coins=5 failed and coins=6 was handed over meanwhile, emplace finds the key and 6 stays.
    for (auto& [k, v] : batch)
        d.handed.emplace(k, std::move(v));  // keeps a newer value of the same key
}

void WriterLoop(Disk& d) {
    std::unique_lock l(d.m);
    for (;;) {
        // The predicate looks only at stop, so this pause lasts its full time unless the writer is
        // being stopped; a notify for new changes does not end it.
        if (!d.failure.empty()) d.cv.wait_for(l, kRetryAfterFailure, [&] { return d.stop; });
        d.cv.wait(l, [&] { return d.stop || !d.handed.empty(); });
        // Leaves without a commit; CloseDisk writes what is still handed over.
        if (d.stop) return;
        // Commit locks m itself, and std::mutex cannot be locked twice by one thread.
        l.unlock();
        Commit(d);
        l.lock();
    }
}

void StartWriter(Disk& d) {
    // The previous writer must have been joined, since assigning over a joinable std::thread ends
    // the program. Open closes the old store first for this.
    d.stop = false;
    d.writer = std::thread(WriterLoop, std::ref(d));
}

void StopWriter(Disk& d) {
    {
        std::lock_guard l(d.m);
        // Set under the lock, or the writer could test its predicate, miss the notify and sleep
        // on. The join also waits for a commit in progress.
        d.stop = true;
    }
    d.cv.notify_all();
    if (d.writer.joinable()) d.writer.join();
    std::lock_guard l(d.m);
    d.stop = false;
}

// Copies the values, so the writer never reads the main thread's map. A key set to 1, 2 and 3
// within a frame is handed over once, as 3. Without a store the marks are just dropped.
void HandOver(Store& s) {
    if (s.dirty.empty()) return;
    if (s.persistent) {
        std::lock_guard l(s.disk.m);
        for (const auto& k : s.dirty)
            s.disk.handed[k] = s.values[k];
    }
    s.dirty.clear();
    s.disk.cv.notify_one();
}

// Tells once when saves start failing, and once when they work again. True while they work.
bool ReportFailure(Store& s) {
    std::string failure;
    bool pending = false;
    {
        // Copied under the lock and logged after it, so the writer is not held up by the log.
        std::lock_guard l(s.disk.m);
        failure = s.disk.failure;
        pending = !s.disk.handed.empty();
    }
    if (!failure.empty() && !s.failureReported) {
        Log::Error("Could not save preferences to {0}: {1}; the game tries again", s.path, failure);
        s.failureReported = true;
    } else if (failure.empty() && s.failureReported) {
        Log::Info("Preferences are saved to {0} again", s.path);
        s.failureReported = false;
    }
    return failure.empty() && !pending;
}

// The order matters: once the writer has stopped, this thread is the only user of the database, so
// it can commit the rest and close it. With `save` false, dirty keys are left out, but changes
// handed over earlier are still committed.
void CloseDisk(Store& s, bool save) {
    StopWriter(s.disk);
    if (s.disk.db) {
        if (save) HandOver(s);
        Commit(s.disk);
        if (!ReportFailure(s)) {
            std::lock_guard l(s.disk.m);
            Log::Error("{0} changed values could not be saved to {1} and are lost", s.disk.handed.size(),
                       s.path);
        }
        sqlite3_close(s.disk.db);
        s.disk.db = nullptr;
    }
    std::lock_guard l(s.disk.m);
    s.disk.handed.clear();
    s.disk.failure.clear();
    s.persistent = false;
}

void Put(const std::string& key, Value v) {
    Store& s = S();
    auto it = s.values.find(key);
    // An equal value causes no write. Another kind is a change, even from integer 1 to float 1.
    if (it != s.values.end() && it->second == v) return;
    s.values[key] = std::move(v);
    s.dirty.insert(key);
}

}  // namespace

// True means the store was opened as it is, or the path is empty and memory is enough. False does
// not always mean that saving is off: after a damaged or refusing file was replaced, persistent()
// is true.
bool Prefs::Open(const std::string& path) {
    Store& s = S();
    // Runs before the path changes, so the last changes of the previous store go to its own file.
    Close();
    s.values.clear();
    s.dirty.clear();
    s.failureReported = false;
    s.path = path;
    if (path.empty()) return true;

    // The default of 10 seconds is cut to 2000 ms for one statement, while 0.5 gives 500 ms.
    const int busyMs = static_cast<int>(std::clamp(s.lockWait * 1000.0, 0.0, double(kBusyTimeoutMs)));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(s.lockWait);
    ReadResult r;
    bool toldWaiting = false;
    for (;;) {
        r = OpenAndRead(path, busyMs);
        // The deadline is tested between tries, so a lock wait of 0 still makes one try and the
        // last try may run past the deadline.
        if (r.outcome != Outcome::Busy || std::chrono::steady_clock::now() >= deadline) break;
        if (!toldWaiting)
            Log::Warning("The preference store {0} is locked by another program; waiting for it", path);
        toldWaiting = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    auto warn = [&] {
        for (const auto& w : r.wide)
            Log::Warning("The saved integer {0} under \"{1}\" is outside the 32-bit range; it reads as {2}",
                         w.stored, w.key, w.reads);
    };
    auto use = [&](sqlite3* db) {
        s.disk.db = db;
        s.persistent = true;
        StartWriter(s.disk);
    };

    switch (r.outcome) {
        case Outcome::Ok:
            s.values = std::move(r.values);
            use(r.db);
            warn();
            return true;
        // A locked store may be perfectly good and in use, so it is neither moved nor replaced.
        case Outcome::Busy:
            Log::Error(
                "The preference store {0} stays locked by another program; it is left alone and this "
                "session is kept in memory: nothing will be saved",
                path);
            return false;
        case Outcome::Unusable:
            Log::Error(
                "The preference store {0} cannot be used ({1}); this session is kept in memory: nothing "
                "will be saved",
                path, r.error);
            return false;
        case Outcome::Damaged:
        case Outcome::Refused:
            break;
    }

    const bool refused = r.outcome == Outcome::Refused;
    std::string moveError;
    std::string aside = MoveAside(path, refused ? "refused" : "corrupt", moveError);
    if (aside.empty()) {
        // The values could be read, so the session still starts with them although it cannot save
        // them.
        if (refused) s.values = std::move(r.values);
        Log::Error(
            "The preference store {0} {1} ({2}) and could not be moved aside ({3}); this session is "
            "kept in memory: nothing will be saved",
            path, refused ? "refuses writes" : "could not be read", r.error, moveError);
        warn();
        return false;
    }
    // The path is free now, so this creates an empty store.
    ReadResult fresh = OpenAndRead(path, busyMs);
    if (refused)
        Log::Error(
            "The preference store {0} refuses writes ({1}); it was moved to {2} and its {3} values were "
            "carried into a new one",
            path, r.error, aside, r.values.size());
    else
        Log::Error(
            "The preference store {0} could not be read ({1}); it was moved to {2} and a new one was started",
            path, r.error, aside);
    if (fresh.outcome != Outcome::Ok) {
        Log::Error(
            "The preference store {0} could not be created ({1}); this session is kept in memory: "
            "nothing will be saved",
            path, fresh.error);
        if (refused) s.values = std::move(r.values);
        warn();
        return false;
    }
    use(fresh.db);
    if (refused) {
        s.values = std::move(r.values);
        // The new store is empty, so every value counts as changed. Save then commits them on this
        // thread before the game goes on.
        for (const auto& [k, v] : s.values)
            s.dirty.insert(k);
        Save();
    }
    warn();
    return false;
}

void Prefs::Close() {
    CloseDisk(S(), true);
}

void Prefs::Discard() {
    Store& s = S();
    // Changes not yet handed over are dropped, then memory is emptied. The path stays set, so a
    // later Save returns false if it was not empty.
    CloseDisk(s, false);
    s.values.clear();
    s.dirty.clear();
}

const std::string& Prefs::path() {
    return S().path;
}

bool Prefs::persistent() {
    return S().persistent;
}

void Prefs::SetLockWait(double seconds) {
    // Takes effect at the next Open.
    S().lockWait = seconds < 0 ? 0 : seconds;
}

int Prefs::GetInt(const std::string& key, int def) {
    auto& v = S().values;
    auto it = v.find(key);
    // Kinds are not converted: after SetFloat of 1 under a key, GetInt with a default of 7 returns
    // 7.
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
    Put(key, std::move(v));
}

void Prefs::SetFloat(const std::string& key, float value) {
    Value v;
    v.kind = kFloat;
    v.f = value;
    Put(key, std::move(v));
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Value v;
    v.kind = kString;
    v.s = value;
    Put(key, std::move(v));
}

bool Prefs::HasKey(const std::string& key) {
    return S().values.count(key) != 0;
}

PrefKind Prefs::KindOf(const std::string& key) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it == v.end()) return PrefKind::None;
    return it->second.kind == kInt     ? PrefKind::Int
           : it->second.kind == kFloat ? PrefKind::Float
                                       : PrefKind::String;
}

int Prefs::pendingChanges() {
    Store& s = S();
    std::lock_guard l(s.disk.m);
    // A key that is both dirty and handed over counts once: dirty {a, b} and handed {b, c} give 3.
    // A batch being written at this moment is in neither set.
    int n = static_cast<int>(s.dirty.size());
    for (const auto& kv : s.disk.handed)
        n += s.dirty.count(kv.first) ? 0 : 1;
    return n;
}

std::vector<std::string> Prefs::Keys() {
    std::vector<std::string> out;
    for (auto& [k, v] : S().values)
        out.push_back(k);
    return out;
}

void Prefs::EndOfFrame() {
    Store& s = S();
    // Costs the frame only a copy; the writer does the disk work.
    HandOver(s);
    if (s.persistent) ReportFailure(s);
}

bool Prefs::Save() {
    Store& s = S();
    if (!s.persistent) {
        s.dirty.clear();
        // Memory alone is the expected state only for an empty path. After a failed Open this is
        // false, so the caller learns that nothing was stored.
        return s.path.empty();
    }
    HandOver(s);
    // Waits on commitMutex for a batch the writer may be writing, so on return the earlier changes
    // have been tried as well.
    Commit(s.disk);
    return ReportFailure(s);
}

void Prefs::ResetForTests() {
    // Clears memory only: rows on disk stay, and changes already handed over are still written.
    S().values.clear();
    S().dirty.clear();
}

}  // namespace engine
