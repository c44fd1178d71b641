#pragma once

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPixmap;
class QWidget;

// The "Print" commands of the score sheet and the wrong-answer windows put a
// picture of the window on one page of the default printer, without asking.
namespace printing {

enum class Outcome { Printed, NoPrinter, Failed };

// Draws the image as large as the page's printable area allows, proportions
// kept, centred across and at the top. False when the device refuses.
bool paintPage(QPagedPaintDevice &device, const QPixmap &image);

// Writes the page into a PDF file instead of a printer.
bool savePdf(const QPixmap &image, const QString &fileName, const QString &documentName);

// The command itself. When there is no default printer, or the printer
// fails, the candidate is told so and may keep the page as a PDF file;
// nothing else changes either way.
void printWindow(QWidget *window);

// How the page reaches the default printer. Tests stand in for it to act
// out a printer that is missing or fails, or to look at the page's image.
using DefaultPrinter = std::function<Outcome(const QPixmap &image, const QString &documentName)>;
DefaultPrinter &defaultPrinter();

} // namespace printing
