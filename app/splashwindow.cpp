#include "app/splashwindow.h"

SplashWindow::SplashWindow(QWidget *parent)
    : ManagedWindow(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
}
