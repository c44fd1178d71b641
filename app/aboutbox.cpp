#include "app/aboutbox.h"

AboutBox::AboutBox(QWidget *parent)
    : ManagedWindow(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
}
