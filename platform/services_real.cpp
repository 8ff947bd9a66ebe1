// The real services: the system clock with second-aligned timers, Qt's
// message and input boxes, the colour dialog, Qt's tray icon, the desktop's
// web-address opener (xdg-open), and the process itself.

#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>

#include "platform/instancelock.h"
#include "platform/services.h"
#include "platform/sound.h"
#include "platform/tray_qt.h"
#include "platform/weburl.h"

namespace platform {
namespace {

class QtTimerBackend : public TimerBackend {
public:
    explicit QtTimerBackend(std::function<void()> fire) : fire_(std::move(fire)) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { onTimeout(); });
    }
    void start(int intervalMs, bool alignToSecond) override {
        interval_ = intervalMs;
        align_ = alignToSecond;
        running_ = true;
        schedule();
    }
    void stop() override {
        running_ = false;
        timer_.stop();
    }

private:
    void schedule() {
        if (align_) {
            // Shortly after the next wall-clock second begins, so the clock
            // label changes with the real second and every second is seen.
            // Local seconds begin with UTC's: no time-zone lookup needed.
            const int ms = int(QDateTime::currentMSecsSinceEpoch() % 1000);
            timer_.start(1000 - ms + 15);
        } else {
            timer_.start(std::max(1, interval_));
        }
    }
    void onTimeout() {
        if (!running_) return;
        schedule();  // re-armed first: the handler may run for a long time
        fire_();
    }
    QTimer timer_;
    std::function<void()> fire_;
    int interval_ = 0;
    bool align_ = false;
    bool running_ = false;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 elapsedMs() const override {
        // The boot-time clock keeps counting through a suspend, so a machine
        // that slept for hours does not look as if only a second had passed.
        timespec ts{};
        clock_gettime(CLOCK_BOOTTIME, &ts);
        return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
    std::unique_ptr<TimerBackend> makeTimer(std::function<void()> fire) override {
        return std::make_unique<QtTimerBackend>(std::move(fire));
    }
};

class QtDialogs : public Dialogs {
public:
    Answer message(const MessageBox& box) override {
        QMessageBox m(QApplication::activeWindow());
        m.setTextFormat(Qt::PlainText);
        m.setText(box.text);
        m.setWindowTitle(box.title.isEmpty() ? QStringLiteral(" ") : box.title);
        switch (box.icon) {
            case Icon::None:
                m.setIcon(QMessageBox::NoIcon);
                break;
            case Icon::Information:
                m.setIcon(QMessageBox::Information);
                break;
            case Icon::Critical:
                m.setIcon(QMessageBox::Critical);
                break;
        }
        switch (box.buttons) {
            case Buttons::Ok:
                m.setStandardButtons(QMessageBox::Ok);
                break;
            case Buttons::OkCancel:
                m.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
                break;
            case Buttons::YesNo:
                m.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
                m.setEscapeButton(QMessageBox::No);
                break;
            case Buttons::YesNoCancel:
                m.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                m.setEscapeButton(QMessageBox::Cancel);
                break;
        }
        const int r = m.exec();
        switch (r) {
            case QMessageBox::Cancel:
                return Answer::Cancel;
            case QMessageBox::Yes:
                return Answer::Yes;
            case QMessageBox::No:
                return Answer::No;
            default:
                if (box.buttons == Buttons::YesNoCancel || box.buttons == Buttons::OkCancel) return Answer::Cancel;
                return box.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
        }
    }
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override {
        bool ok = false;
        const QString s =
            QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, defaultText, &ok);
        return ok ? s : QString();
    }
    bool chooseColour(long current, long& chosen) override {
        const QColor start(int(current & 0xFF), int((current >> 8) & 0xFF), int((current >> 16) & 0xFF));
        const QColor c = QColorDialog::getColor(start, QApplication::activeWindow());
        if (!c.isValid()) return false;
        chosen = long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
        return true;
    }
};

// What xdg-open's exit status says went wrong.
QString openerStatusText(int status) {
    switch (status) {
        case 1:
            return QStringLiteral("it did not understand its command line");
        case 2:
            return QStringLiteral("it found nothing at that address");
        case 3:
            return QStringLiteral("no program is set up on this desktop to open web addresses");
        case 4:
            return QStringLiteral("the program it asked to open the address failed");
        default:
            return QStringLiteral("it failed");
    }
}

// The desktop's opener gets the address as its one argument, with no shell
// in between; anything that is not a web address never reaches it. The
// opener is a child of the program, so its end is seen: it returns once it
// has handed the address on, and a status other than 0 means that nothing
// opened. Its end arrives as an event, so the windows go on meanwhile.
class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QString& url, std::function<void(const QString& cause)> failed) override {
        if (url.isEmpty() || webAddress(url) != url) return false;
        const QString opener = QStringLiteral("xdg-open");
        if (QStandardPaths::findExecutable(opener).isEmpty()) return false;
        auto* p = new QProcess;
        p->setProgram(opener);
        p->setArguments({url});
        // The browser it starts may inherit these and outlive it: nothing
        // of the program's own is held open for it.
        p->setStandardInputFile(QProcess::nullDevice());
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        auto report = [p, failed = std::move(failed), opener](const QString& cause) {
            p->disconnect();
            p->deleteLater();
            if (failed && !cause.isEmpty()) failed(QStringLiteral("%1: %2").arg(opener, cause));
        };
        QObject::connect(p, &QProcess::finished, p, [p, report](int status, QProcess::ExitStatus how) {
            if (how == QProcess::CrashExit)
                report(QStringLiteral("it stopped before it had opened the address"));
            else
                report(status == 0 ? QString()
                                   : QStringLiteral("%1 (status %2)").arg(openerStatusText(status)).arg(status));
        });
        QObject::connect(p, &QProcess::errorOccurred, p, [p, report](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart)
                report(QStringLiteral("it could not be started (%1)").arg(p->errorString()));
        });
        p->start();
        return true;
    }
};

class RealProcess : public Process {
public:
    [[noreturn]] void end(int code) override {
        std::fflush(nullptr);
        ::_exit(code);
    }
    QString programFolder() const override { return QCoreApplication::applicationDirPath(); }
    bool acquireInstanceLock() override { return lock_.acquire(programFolder()); }

private:
    InstanceLock lock_;
};

}  // namespace

void prepareWindowSystem() {
    // The window's updates while idle are small (the clock label, once a
    // second). Sent through shared memory, each one first waits for the X
    // server to finish the last; sent plainly, it costs far less. A user's
    // own setting of the variable wins.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

void installRealServices() {
    static SystemClock clock;
    static QtDialogs dialogs;
    static std::unique_ptr<SoundPlayer> sound = makePulseSoundPlayer();
    static QtTray* tray = new QtTray();
    static std::unique_ptr<UrlOpener> url = makeDesktopUrlOpener();
    static RealProcess process;
    auto& s = services();
    s.clock = &clock;
    s.dialogs = &dialogs;
    s.sound = sound.get();
    s.tray = tray;
    s.url = url.get();
    s.process = &process;
}

std::unique_ptr<Dialogs> makeQtDialogs() {
    return std::make_unique<QtDialogs>();
}

std::unique_ptr<UrlOpener> makeDesktopUrlOpener() {
    return std::make_unique<DesktopUrlOpener>();
}

QSystemTrayIcon* realTrayIcon() {
    auto* t = dynamic_cast<QtTray*>(services().tray);
    return t ? &t->icon() : nullptr;
}

}  // namespace platform
