#pragma once
// The services that stand in for the desktop platform. Each is one small
// interface with a real implementation (services_real.cpp) and a test one
// (tests/fakes.h). The program reaches them only through services().

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace platform {

// ---- clock and timers -------------------------------------------------------

// A timer the clock drives. fire() is called on the window thread.
class TimerBackend {
public:
    virtual ~TimerBackend() = default;
    // Starts (or restarts) a repeating timer. With alignToSecond the timer
    // fires shortly after each wall-clock second begins instead of every
    // intervalMs.
    virtual void start(int intervalMs, bool alignToSecond) = 0;
    virtual void stop() = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // The local wall-clock date and time (whole seconds are what matter).
    virtual QDateTime now() const = 0;
    // Real time in ms since an arbitrary start: it never goes back, counts on
    // while the machine sleeps, and ignores changes of the wall clock.
    virtual qint64 elapsedMs() const = 0;
    virtual std::unique_ptr<TimerBackend> makeTimer(std::function<void()> fire) = 0;
    // Fires the timers that fell due while the window thread was busy. The
    // real clock's timers fire from the event loop itself, so it does nothing.
    virtual void fireDueTimers() {}
};

// ---- message boxes and the input box ----------------------------------------

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Critical };
enum class Answer { Ok, Cancel, Yes, No };

struct MessageBox {
    QString text;
    QString title;  // empty: untitled
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Modal; the text is always shown as plain text. Escape or the close
    // box answers Cancel where there is one, else No, else Ok.
    virtual Answer message(const MessageBox& box) = 0;
    // One-line input box; Cancel gives "".
    virtual QString input(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // Colour chooser opened on `current` (&H00BBGGRR); false on Cancel.
    virtual bool chooseColour(long current, long& chosen) = 0;
};

// ---- sound -----------------------------------------------------------------

// What became of one play.
struct PlayResult {
    enum class Outcome {
        Played,      // played to its end
        Stopped,     // played until stop() ended it
        Unplayable,  // the file holds nothing this player can play
        NoSound,     // the sound server could not play it
        Busy,        // another sound was playing
    };
    Outcome outcome = Outcome::Played;
    QString reason;  // why it was not played, for the user; empty when played
    bool played() const { return outcome == Outcome::Played || outcome == Outcome::Stopped; }
};

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays a WAV file synchronously: returns when the sound has ended or
    // was stopped, or at once when it cannot be played, saying why. While
    // the sound plays the window thread goes on handling its events (timers,
    // clicks, paints), so the caller's window keeps answering; a play or a
    // beep asked for from inside those events is refused (Busy) and never
    // plays over the sound that is playing.
    virtual PlayResult playSync(const QString& path) = 0;
    // One short tone, synchronously, in the same way; nothing while another
    // sound plays.
    virtual void beep() = 0;
    // Ends the sound that is playing, so that its play returns within half
    // a second; nothing when no sound plays.
    virtual void stop() = 0;
    // Whether a play or a beep is under way.
    virtual bool playing() const = 0;
};

// ---- notification-area icon --------------------------------------------------

class Tray {
public:
    virtual ~Tray() = default;
    // Whether the desktop has a notification area at all.
    virtual bool available() const = 0;
    // Adds the icon with the tip; refused (false) while the icon is present.
    virtual bool add(const QString& tip) = 0;
    // Deletes the icon; false when there was none.
    virtual bool remove() = 0;
    virtual bool present() const = 0;
    virtual QString tip() const = 0;
    // Shell notices: 515 left double click, 516 right button press, others.
    std::function<void(int shellMessage)> onShellMessage;
};

// ---- the rest of the run-time platform ---------------------------------------

// Hands a web address to the desktop's opener, never through a shell, and
// returns at once: false when it refuses the address or finds no opener.
// Otherwise `failed` runs later, on the window thread, with the cause, if
// the opener cannot be started or ends without opening the address; it is
// the opener that is waited for, never the browser it hands the address to.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QString& url, std::function<void(const QString& cause)> failed) = 0;
};

// Thrown by a test Process instead of ending the real process. It is not a
// std::exception, so handlers that ignore run-time errors let it through.
struct ProcessEnded {
    int code;
};

class Process {
public:
    virtual ~Process() = default;
    [[noreturn]] virtual void end(int code) = 0;
    // The folder of the program's own file.
    virtual QString programFolder() const = 0;
    // Single instance: true when this process now holds the program's lock;
    // false when another live instance holds it.
    virtual bool acquireInstanceLock() = 0;
};

struct Services {
    Clock* clock = nullptr;
    Dialogs* dialogs = nullptr;
    SoundPlayer* sound = nullptr;
    Tray* tray = nullptr;
    UrlOpener* url = nullptr;
    Process* process = nullptr;
};

Services& services();

// Window-system settings that must be made before the application object
// exists (the program's main calls it first).
void prepareWindowSystem();

// Installs the real implementations (the program's main does this).
void installRealServices();
// Qt's message boxes, input box and colour chooser on their own.
std::unique_ptr<Dialogs> makeQtDialogs();
// The real web-address opener on its own.
std::unique_ptr<UrlOpener> makeDesktopUrlOpener();

// Yields to pending window messages. On return, what the program changed on
// its windows is on the screen, also when the caller blocks next; a window
// shown just before is waited for, briefly, until the window system shows it.
void doEvents();

}  // namespace platform
