// Start-up to a painted main window, against a bare Qt window, each measured
// in a fresh process from the start of main() to the first paint.

#include "app/mainwindow.h"
#include "app/windows.h"
#include "editions/profiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
QElapsedTimer g_clock;

class PaintWatch final : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !m_done) {
            m_done = true;
            const double ms = g_clock.nsecsElapsed() / 1e6;
            QTimer::singleShot(0, [ms] {
                std::printf("%.3f\n", ms);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool m_done = false;
};

int child(int argc, char *argv[], bool prepwise)
{
    QApplication app(argc, argv);
    PaintWatch watch;
    if (prepwise) {
        installEdition(fullEdition());
        Main();
        windows().form1.window()->installEventFilter(&watch);
    } else {
        auto *w = new QMainWindow;
        w->installEventFilter(&watch);
        w->showMaximized();
    }
    const int rc = app.exec();
    std::_Exit(rc);
}

double medianRun(const QString &self, const QString &mode)
{
    std::vector<double> t;
    for (int i = 0; i < 7; ++i) {
        QProcess p;
        p.start(self, {mode});
        p.waitForFinished(30000);
        t.push_back(p.readAllStandardOutput().trimmed().toDouble());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    g_clock.start();
    if (argc > 1 && QByteArray(argv[1]) == "prepwise")
        return child(argc, argv, true);
    if (argc > 1 && QByteArray(argv[1]) == "bare")
        return child(argc, argv, false);
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const double bare = medianRun(self, QStringLiteral("bare"));
    const double prepwise = medianRun(self, QStringLiteral("prepwise"));
    std::printf("start-up to painted main window: tutorbox %.1f ms, bare Qt window %.1f ms, ratio %.2f\n", prepwise, bare,
                bare > 0 ? prepwise / bare : 0.0);
    return 0;
}
