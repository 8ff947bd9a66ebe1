/*
 * Runs the program's clock, dialogs, sound, tray and process services under a test's control,
 * without real waiting or real windows. FakeClock holds the time and a list of its timers; moving
 * it fires them in order of their due moments. Dialogs and sound are tied to the same clock, so an
 * open box or a sound under way lets timers fire, as the program would see it. TestEnv puts the
 * fakes into platform::services() and puts the earlier services back when it ends.
 */
#include "tests/support/fakes.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <stdexcept>

namespace testing_support {

// ---- FakeClock ---------------------------------------------------------------

class FakeTimer : public platform::TimerBackend {
public:
    FakeTimer(FakeClock* c, std::function<void()> f) : clock(c), fire(std::move(f)) { clock->timers_.push_back(this); }
    ~FakeTimer() override {
        // The clock is null here when it was destroyed first; its destructor clears this pointer
        // in each timer still listed.
        if (clock) std::erase(clock->timers_, this);
    }
    void start(int intervalMs, bool align) override {
        interval = intervalMs;
        alignToSecond = align;
        running = true;
        due = nextDue(clock->now_);
    }
    void stop() override { running = false; }
    // An aligned timer ignores its interval and goes to the next whole second: from 08:00:00.250
    // and from 08:00:00.000 alike it is due at 08:00:01.000.
    QDateTime nextDue(const QDateTime& from) const {
        if (alignToSecond) {
            QDateTime t = from.addMSecs(-from.time().msec());
            return t.addSecs(1);
        }
        // At least 1 ms ahead: with an interval of 0 the timer would be due again at once, and the
        // loops that fire due timers would not end.
        return from.addMSecs(std::max(1, interval));
    }
    FakeClock* clock;
    std::function<void()> fire;
    int interval = 0;
    bool alignToSecond = false;
    bool running = false;
    QDateTime due;
};

FakeClock::FakeClock() : now_(QDateTime(QDate(2012, 1, 5), QTime(8, 0, 0))) {}
FakeClock::~FakeClock() {
    for (FakeTimer* t : timers_) t->clock = nullptr;
}

std::unique_ptr<platform::TimerBackend> FakeClock::makeTimer(std::function<void()> fire) {
    return std::make_unique<FakeTimer>(this, std::move(fire));
}

// Only a forward move counts as real time passed; a backward one changes the wall clock alone.
void FakeClock::moveTo(const QDateTime& t) {
    const qint64 ms = now_.msecsTo(t);
    if (ms > 0) elapsed_ += ms;
    now_ = t;
}

// Counts each running timer afresh from now, which drops ticks that were already overdue.
void FakeClock::reschedule() {
    for (FakeTimer* timer : timers_)
        if (timer->running) timer->due = timer->nextDue(now_);
}

void FakeClock::set(const QDateTime& t) {
    moveTo(t);
    reschedule();
}

// Sets now_ directly, not through moveTo, so that even a forward jump leaves elapsed_ as it was.
void FakeClock::jump(const QDateTime& t) {
    now_ = t;
    reschedule();
}

// Leaves the due moments alone: a timer due at 08:00:01 is overdue when this moves the clock to
// 08:00:05.
void FakeClock::elapse(qint64 ms) {
    moveTo(now_.addMSecs(ms));
}

int FakeClock::runningTimers() const {
    return int(std::count_if(timers_.begin(), timers_.end(), [](FakeTimer* t) { return t->running; }));
}

// As the real timers do, a timer is armed again before its handler runs, so
// a yield inside the handler can fire it once more when it falls due again.
void FakeClock::fire(FakeTimer* t) {
    // An overdue timer fires at the present time, so the clock is not turned back. Missed ticks
    // are not made up: an aligned timer due at 08:00:01 and fired at 08:00:05 is next due at
    // 08:00:06.
    if (t->due > now_) moveTo(t->due);
    t->due = t->nextDue(now_);
    t->fire();
}

FakeTimer* FakeClock::earliest(const std::optional<QDateTime>& by) const {
    FakeTimer* next = nullptr;
    // The strict comparison gives a tie to the timer made first.
    for (FakeTimer* t : timers_)
        if (t->running && (!by || t->due <= *by) && (!next || t->due < next->due)) next = t;
    return next;
}

void FakeClock::fireDueTimers() {
    while (FakeTimer* next = earliest(now_)) fire(next);
}

bool FakeClock::fireNext() {
    FakeTimer* next = earliest(std::nullopt);
    if (next) fire(next);
    return next != nullptr;
}

void FakeClock::advanceWhile(qint64 ms, const std::function<bool()>& goOn) {
    const QDateTime end = now_.addMSecs(ms);
    // Asked before every timer and before the final move, so a false answer leaves the clock at
    // the moment of the last timer fired.
    while (goOn()) {
        FakeTimer* next = earliest(end);
        if (!next) {
            moveTo(end);
            return;
        }
        fire(next);
    }
}

void FakeClock::advance(qint64 ms) {
    const QDateTime end = now_.addMSecs(ms);
    while (FakeTimer* next = earliest(end)) fire(next);
    // A handler may itself have moved the clock past the end; it is then left there, not drawn
    // back.
    if (end > now_) moveTo(end);
}

// ---- FakeDialogs -------------------------------------------------------------

platform::Answer FakeDialogs::message(const platform::MessageBox& box) {
    // The hook runs before the answer is picked, so it can still add one to the script. This box
    // is recorded last, so a box raised by the hook or by a timer stands before it in shown.
    if (onMessage) onMessage(box);
    if (clock) clock->fireDueTimers();
    platform::Answer a;
    if (!answers.empty()) {
        // A scripted answer is given whatever buttons the box has; the buttons matter only for the
        // default.
        a = answers.front();
        answers.pop_front();
    } else {
        a = box.buttons == platform::Buttons::YesNo || box.buttons == platform::Buttons::YesNoCancel
                ? platform::Answer::Yes
                : platform::Answer::Ok;
    }
    shown.push_back({box, a});
    return a;
}

QString FakeDialogs::input(const QString& prompt, const QString& title, const QString& defaultText) {
    inputCalls.push_back({prompt, title, defaultText});
    if (inputs.empty()) return {};
    QString s = inputs.front();
    inputs.pop_front();
    return s;
}

bool FakeDialogs::chooseColour(long current, long& chosen) {
    colourOpenedOn.push_back(current);
    if (colours.empty()) return false;
    const long answer = colours.front();
    colours.pop_front();
    // On a cancel the caller's chosen value is left untouched.
    if (answer < 0) return false;
    chosen = answer;
    return true;
}

QStringList FakeDialogs::texts() const {
    QStringList l;
    for (const auto& s : shown) l << s.box.text;
    return l;
}

// ---- RecordingSound ----------------------------------------------------------

platform::PlayResult RecordingSound::playSync(const QString& path) {
    using Outcome = platform::PlayResult::Outcome;
    // Refused and unplayable sounds leave no entry in events, so plays() counts only those that
    // started.
    if (playing_) {
        ++overlapping;
        return {Outcome::Busy, QStringLiteral("another sound is playing")};
    }
    if (unplayable.contains(path)) return {Outcome::Unplayable, QStringLiteral("it holds no sound")};
    // An index, not a reference: the hook can reach the public vector, and adding to it may move
    // its entries.
    const size_t index = events.size();
    events.push_back({false, path, clock ? clock->now() : QDateTime(), {}, false});
    playing_ = true;
    // Cleared before the hook runs, so that a stop() asked for inside it counts.
    stopAsked_ = false;
    if (duringPlay) duringPlay(path);
    QCoreApplication::processEvents();
    // With playMs at 3000 and a one-second timer, its ticks come at 1, 2 and 3 seconds. If the
    // second tick calls stop(), the play ends at 2 seconds and is marked stopped.
    if (clock && playMs > 0)
        clock->advanceWhile(playMs, [this] {
            // Posted clicks are handled before the question is answered, so a stop they ask for
            // takes effect at this same moment.
            QCoreApplication::processEvents();
            return !stopAsked_;
        });
    playing_ = false;
    Event& e = events[index];
    e.ended = clock ? clock->now() : QDateTime();
    e.stopped = stopAsked_;
    return {e.stopped ? Outcome::Stopped : Outcome::Played, {}};
}

void RecordingSound::beep() {
    if (playing_) {
        ++overlapping;
        return;
    }
    events.push_back({true, {}, clock ? clock->now() : QDateTime(), {}, false});
    // A beep takes no time on the clock: it ends at the moment it starts.
    events.back().ended = events.back().at;
}

int RecordingSound::plays() const {
    return int(std::count_if(events.begin(), events.end(), [](const Event& e) { return !e.beep; }));
}
int RecordingSound::beeps() const {
    return int(std::count_if(events.begin(), events.end(), [](const Event& e) { return e.beep; }));
}

// ---- FakeTray ----------------------------------------------------------------

bool FakeTray::add(const QString& tip) {
    if (present_) {
        log << "add refused";
        return false;
    }
    present_ = true;
    tip_ = tip;
    log << "add:" + tip;
    return true;
}

bool FakeTray::remove() {
    if (!present_) {
        log << "remove refused";
        return false;
    }
    present_ = false;
    log << "remove";
    return true;
}

// ---- FakeProcess -------------------------------------------------------------

void FakeProcess::end(int code) {
    ++endCalls;
    throw platform::ProcessEnded{code};
}

// ---- TestEnv -----------------------------------------------------------------

TestEnv::TestEnv(bool withDatabase) {
    if (!dir.isValid()) throw std::runtime_error("no temporary folder");
    process.folder = dir.path();
    sound.clock = &clock;
    dialogs.clock = &clock;
    auto& s = platform::services();
    // Kept for the destructor. Environments that overlap must end in the reverse order of their
    // making, or a fake already gone would be put back.
    saved_ = s;
    s.clock = &clock;
    s.dialogs = &dialogs;
    s.sound = &sound;
    s.tray = &tray;
    s.url = &url;
    s.process = &process;
    if (withDatabase) makeDatabase(dbPath());
}

TestEnv::~TestEnv() {
    platform::services() = saved_;
}

void TestEnv::makeDatabase(const QString& path) const {
    QFile f(QStringLiteral(CHIMEWICK_SCHEMA));
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("schema not readable");
    const QByteArray schema = f.readAll();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error("cannot create test database");
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, schema.constData(), nullptr, nullptr, &msg);
    // Freed and closed before the result is tested, so that the throw below leaks neither the
    // message nor the database handle.
    sqlite3_free(msg);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("schema failed");
}

void TestEnv::sql(const QString& statements) const {
    sqlite3* db = nullptr;
    // Opened without the create flag, so a missing database is an error here and not a new, empty
    // file.
    if (sqlite3_open_v2(dbPath().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open test database");
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, statements.toUtf8().constData(), nullptr, nullptr, &msg);
    // Copied first, because the message text is freed before the exception is built.
    std::string m = msg ? msg : "";
    sqlite3_free(msg);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("fixture SQL failed: " + m);
}

// An existing file of that name is emptied and written anew.
void TestEnv::writeFile(const QString& name, const QByteArray& bytes) const {
    QFile f(dir.path() + "/" + name);
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write file");
    f.write(bytes);
}

// The result is in local time; a text that does not fit the pattern gives an invalid QDateTime,
// not an exception.
QDateTime at(const QString& isoLocal) {
    return QDateTime::fromString(isoLocal, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace testing_support
