#pragma once
// Test implementations of the platform services, and a fixture that gives
// each test its own program folder with a database made from the schema.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/services.h"

namespace testing_support {

class FakeTimer;

// A clock that stands still until a test moves it. Timers made from it fire
// only when the test advances the clock past their due moment, in order, or
// when a yield finds them overdue. Its real time moves with every forward
// move of the wall clock, and not when the wall clock is set by hand.
class FakeClock : public platform::Clock {
public:
    FakeClock();
    ~FakeClock() override;
    QDateTime now() const override { return now_; }
    qint64 elapsedMs() const override { return elapsed_; }
    std::unique_ptr<platform::TimerBackend> makeTimer(std::function<void()> fire) override;
    // Fires each timer due by now once, as a yield to the event loop does.
    void fireDueTimers() override;

    // Time passes up to t (none when t is earlier); no timers fire, and
    // ticks due on the way are lost.
    void set(const QDateTime& t);
    // The wall clock is set to t by hand: real time does not move.
    void jump(const QDateTime& t);
    // Time passes while the window thread is busy: nothing fires, and the
    // timers that fell due stay due for the next yield.
    void elapse(qint64 ms);
    // Moves the clock forward, firing every timer that falls due on the way
    // at its own moment.
    void advance(qint64 ms);
    // As advance, but stops early, at a timer's moment, once goOn() is false.
    void advanceWhile(qint64 ms, const std::function<bool()>& goOn);
    // Moves to the next moment any running timer is due and fires it.
    bool fireNext();
    int runningTimers() const;

private:
    friend class FakeTimer;
    void moveTo(const QDateTime& t);
    // The running timer due first, of those due by `by` when it is given.
    FakeTimer* earliest(const std::optional<QDateTime>& by) const;
    void fire(FakeTimer* t);
    void reschedule();
    QDateTime now_;
    qint64 elapsed_ = 0;
    std::vector<FakeTimer*> timers_;
};

struct ShownBox {
    platform::MessageBox box;
    platform::Answer answer;
};

// Records every message box and answers from a script (default: OK / Yes).
class FakeDialogs : public platform::Dialogs {
public:
    platform::Answer message(const platform::MessageBox& box) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;
    bool chooseColour(long current, long& chosen) override;

    std::vector<ShownBox> shown;
    std::deque<platform::Answer> answers;  // taken in order; empty -> Ok/Yes
    std::deque<QString> inputs;            // typed answers; empty -> Cancel ("")
    struct InputCall {
        QString prompt, title, defaultText;
    };
    std::vector<InputCall> inputCalls;
    std::function<void(const platform::MessageBox&)> onMessage;  // runs inside the modal box
    FakeClock* clock = nullptr;                                  // its overdue timers fire while a box is open
    // The colour chooser: each call records the colour it opened on and
    // takes the next scripted answer; an empty script (or a Cancel entry,
    // -1) cancels.
    std::deque<long> colours;
    std::vector<long> colourOpenedOn;
    QStringList texts() const;
};

// Records every play and beep. A play runs a hook while it "plays", and
// plays for playMs on the fake clock as the real player does: the window
// goes on, so the timers that fall due meanwhile fire at their moments and
// posted events (clicks) are handled; stop() ends it at the moment it is
// asked for. A play or beep asked for while one is under way is refused and
// counted in `overlapping`. A path listed in `unplayable` cannot be played.
class RecordingSound : public platform::SoundPlayer {
public:
    platform::PlayResult playSync(const QString& path) override;
    void beep() override;
    void stop() override { stopAsked_ = true; }
    bool playing() const override { return playing_; }
    struct Event {
        bool beep;
        QString path;
        QDateTime at;
        QDateTime ended;  // when its sound ended, on the fake clock
        bool stopped = false;
    };
    std::vector<Event> events;
    int plays() const;
    int beeps() const;
    std::function<void(const QString&)> duringPlay;
    FakeClock* clock = nullptr;
    qint64 playMs = 0;  // how long a play lasts on the fake clock
    QStringList unplayable;
    int overlapping = 0;

private:
    bool playing_ = false;
    bool stopAsked_ = false;
};

class FakeTray : public platform::Tray {
public:
    bool available() const override { return hasArea; }
    bool add(const QString& tip) override;
    bool remove() override;
    bool present() const override { return present_; }
    QString tip() const override { return tip_; }
    bool hasArea = true;
    QStringList log;  // "add:<tip>", "add refused", "remove", "remove refused"

private:
    bool present_ = false;
    QString tip_;
};

class FakeUrl : public platform::UrlOpener {
public:
    bool open(const QString& url, std::function<void(const QString&)> failed) override {
        opened << url;
        if (fails) return false;
        pending.push_back(std::move(failed));
        return true;
    }
    // The opener of every address still open ends without opening it.
    void openerFails(const QString& cause) {
        auto ending = std::move(pending);
        pending.clear();
        for (auto& f : ending)
            if (f) f(cause);
    }
    QStringList opened;
    bool fails = false;  // the desktop finds no opener
    std::vector<std::function<void(const QString&)>> pending;
};

class FakeProcess : public platform::Process {
public:
    [[noreturn]] void end(int code) override;
    QString programFolder() const override { return folder; }
    bool acquireInstanceLock() override { return !otherInstanceRunning; }
    QString folder;
    bool otherInstanceRunning = false;
    int endCalls = 0;
};

// Every fake installed into platform::services(), and a fresh program folder
// holding "chimewick.mdb" made from the schema (and, on request, a copy of
// a real "alarm.wav").
class TestEnv {
public:
    explicit TestEnv(bool withDatabase = true);
    ~TestEnv();
    QString folder() const { return dir.path(); }
    QString dbPath() const { return dir.path() + "/chimewick.mdb"; }
    void makeDatabase(const QString& path) const;
    void writeFile(const QString& name, const QByteArray& bytes) const;
    // Runs SQL directly on the test database (setting up fixtures).
    void sql(const QString& statements) const;

    QTemporaryDir dir;
    FakeClock clock;
    FakeDialogs dialogs;
    RecordingSound sound;
    FakeTray tray;
    FakeUrl url;
    FakeProcess process;

private:
    platform::Services saved_;
};

QDateTime at(const QString& isoLocal);  // "2012-01-05 08:59:59"

}  // namespace testing_support
