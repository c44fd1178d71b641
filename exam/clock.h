#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// Whole seconds as HH:MM:SS, each part at least two digits.
QString FormatClock(int seconds);

// A window's once-a-second clock with its own count of elapsed seconds.
// Tests call tick() to drive it without waiting.
class SecondsClock final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SecondsClock)

public:
    static constexpr int kMaxCount = 32767; // the count is 16-bit; it holds there

    explicit SecondsClock(QObject *parent = nullptr);

    void start();          // interval 1000 ms; the count is kept
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    void resetCount() { m_count = 0; }
    int count() const { return m_count; }
    void tick();           // what one timer event does

signals:
    void ticked(int count);

private:
    QTimer m_timer;
    int m_count = 0;
};
