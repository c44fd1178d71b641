#include "app/confirmdialog.h"

ConfirmDialog::ConfirmDialog(QWidget *parent)
    : ManagedWindow(parent)
{
    setObjectName(QStringLiteral("Dialog"));
}
