#include "results/scoring.h"

#include <QtGlobal>
#include <cmath>

namespace scoring {

double score(int wrongCount, int questions)
{
    Q_ASSERT(questions > 0);
    const double n = questions;
    return std::floor(((n - wrongCount) / n) * 1000.0);
}

QString scoreText(double score)
{
    return QString::number(qint64(score)) + QStringLiteral("/1000");
}

QString passScoreText(int passScore)
{
    return QString::number(passScore) + QStringLiteral("/1000");
}

QString verdict(double score, int passScore, int examNo)
{
    if (score >= passScore)
        return QStringLiteral("Congratulations!");
    return examNo == 3 ? QStringLiteral("Sorry, Please try again!") : QStringLiteral("Please try again!");
}

} // namespace scoring
