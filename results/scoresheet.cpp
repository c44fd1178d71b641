#include "results/scoresheet.h"

ScoreSheet::ScoreSheet(QWidget *parent)
    : ManagedWindow(parent)
{
    setObjectName(QStringLiteral("Form3"));
}
