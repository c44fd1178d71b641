#include "exam/displayonly.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {
class InputRefuser final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
            return true;
        default:
            return false;
        }
    }
};
} // namespace

void makeDisplayOnly(QWidget *control)
{
    // Disabling would grey the ticks out and make the key hard to read.
    control->setFocusPolicy(Qt::NoFocus);
    control->installEventFilter(new InputRefuser(control));
}
