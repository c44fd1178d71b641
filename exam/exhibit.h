#pragma once

#include <QLabel>
#include <QVariant>

class ManagedWindow;

// The exhibit button of any question window: remembers the row's exhibit path
// in gDiagram and, when there is one, shows the exhibit window (hiding the
// caller in the full edition). A row without exhibit changes nothing.
void exhibitButtonClicked(ManagedWindow *caller, const QVariant &diagram1);

// Whether a diagram1 value names an exhibit (neither null nor empty).
bool hasExhibit(const QVariant &diagram1);

// A bitmap that works as a button: the exhibit control of the windows whose
// exhibit button is a picture rather than a command button.
class PictureButton final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureButton)

public:
    explicit PictureButton(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
