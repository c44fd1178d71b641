#pragma once

// Small helpers shared by the benchmarks: timing, memory, a cached large bank.

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

// Resident memory of this process in kilobytes.
long residentKb();

// Median of `runs` timings of `work`, in microseconds.
double medianMicros(int runs, const std::function<void()> &work);

// A demo-shaped database file holding `questions` questions, made once and
// kept in the folder named by PREPWISE_BENCH_DIR (default /tmp/prepwise-bench).
QString largeBank(qint64 questions, bool fullEdition = false);

void report(const QString &what, double prepwiseMicros, double baselineMicros);

} // namespace bench
