#include "app/helppage.h"

HelpPage::HelpPage(int page, QWidget *parent)
    : ManagedWindow(parent)
{
    setObjectName(QStringLiteral("Form3%1").arg(page));
}
