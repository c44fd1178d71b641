// mkexhibits: paints the exhibit pictures that questions of the banks refer
// to, and the small fixed bitmaps of the exhibit buttons and the logo.
//
//   mkexhibits <outdir>            every exhibit PNG
//   mkexhibits --buttons <outdir>  exhibit_button.png, diagram_button.png, logo.png
//
// The exhibit window shows a picture unscaled and clips it, so every picture
// keeps within 720 x 470 pixels; those that the demo bank uses keep within the
// demo viewer's smaller 540 x 400. Runs headless (offscreen platform).

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace {

constexpr int kMaxW = 720;
constexpr int kMaxH = 470;
constexpr int kDemoW = 540;
constexpr int kDemoH = 400;

const QColor kPaper(0xF4, 0xF4, 0xF4);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kInk(0x00, 0x00, 0x00);
const QColor kTitle(0xC8, 0xD8, 0xF0);
const QColor kHeader(0xDD, 0xDD, 0xDD);

QFont uiFont(int px, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

QFont monoFont(int px)
{
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(px);
    return f;
}

QImage canvas(int w, int h, const QColor &bg = kPaper)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(bg);
    return img;
}

void text(QPainter &p, const QRect &r, const QString &s, int px = 13, bool bold = false,
          int flags = Qt::AlignLeft | Qt::AlignVCenter)
{
    p.setFont(uiFont(px, bold));
    p.setPen(kInk);
    p.drawText(r, flags, s);
}

// A plain window outline with a light title bar; returns the client area.
QRect windowFrame(QPainter &p, const QRect &r, const QString &title)
{
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.setBrush(kWhite);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const QRect bar(r.left() + 1, r.top() + 1, r.width() - 2, 24);
    p.fillRect(bar, kTitle);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawLine(bar.bottomLeft(), bar.bottomRight());
    text(p, bar.adjusted(8, 0, -8, 0), title, 13, true);
    return QRect(r.left() + 1, bar.bottom() + 1, r.width() - 2, r.bottom() - bar.bottom() - 1);
}

// A grid with a shaded header row; cells are left aligned.
int table(QPainter &p, int x, int y, const QList<int> &widths, const QList<QStringList> &rows,
          int rowH = 24, int px = 13)
{
    int yy = y;
    for (int r = 0; r < rows.size(); ++r) {
        int xx = x;
        for (int c = 0; c < widths.size(); ++c) {
            const QRect cell(xx, yy, widths[c], rowH);
            p.fillRect(cell, r == 0 ? kHeader : kWhite);
            p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(cell);
            const QString s = c < rows[r].size() ? rows[r][c] : QString();
            text(p, cell.adjusted(6, 0, -4, 0), s, px, r == 0);
            xx += widths[c];
        }
        yy += rowH;
    }
    return yy;
}

// A labelled box for a computer or router in a network diagram.
void nodeBox(QPainter &p, const QRect &r, const QStringList &lines, const QColor &fill = kWhite)
{
    p.setPen(QPen(kInk, 2));
    p.setBrush(fill);
    p.drawRoundedRect(r, 6, 6);
    const int lh = 17;
    int y = r.top() + (r.height() - lh * int(lines.size())) / 2;
    for (int i = 0; i < lines.size(); ++i) {
        text(p, QRect(r.left() + 6, y, r.width() - 12, lh), lines[i], 13, i == 0,
             Qt::AlignHCenter | Qt::AlignVCenter);
        y += lh;
    }
}

void thickLine(QPainter &p, QPoint a, QPoint b, int w = 3)
{
    p.setPen(QPen(kInk, w));
    p.drawLine(a, b);
}

// One partition or volume in a Disk Management style disk row.
struct Segment {
    QStringList lines;
    int width;
    QColor stripe;
};

const QColor kPrimary(0x1F, 0x3F, 0xA0);
const QColor kSimple(0x80, 0x80, 0x20);
const QColor kUnalloc(0x20, 0x20, 0x20);
const QColor kStriped(0x10, 0x90, 0x90);

void diskRow(QPainter &p, int x, int y, const QStringList &diskLabel, const QList<Segment> &segs,
             int h = 78)
{
    const QRect label(x, y, 130, h);
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    p.setBrush(kHeader);
    p.drawRect(label);
    int ly = y + 6;
    for (int i = 0; i < diskLabel.size(); ++i) {
        text(p, QRect(x + 6, ly, 122, 17), diskLabel[i], 13, i == 0);
        ly += 17;
    }
    int sx = x + 130;
    for (const Segment &s : segs) {
        const QRect r(sx, y, s.width, h);
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
        p.setBrush(kWhite);
        p.drawRect(r);
        p.fillRect(QRect(sx + 1, y + 1, s.width - 1, 9), s.stripe);
        int ty = y + 14;
        for (int i = 0; i < s.lines.size(); ++i) {
            text(p, QRect(sx + 6, ty, s.width - 10, 17), s.lines[i], 13, i == 0);
            ty += 17;
        }
        sx += s.width;
    }
}

void legend(QPainter &p, int x, int y, const QList<QPair<QColor, QString>> &items)
{
    int xx = x;
    for (const auto &it : items) {
        p.fillRect(QRect(xx, y + 4, 14, 12), it.first);
        p.setPen(kInk);
        p.setFont(uiFont(13));
        const int tw = QFontMetrics(uiFont(13)).horizontalAdvance(it.second);
        p.drawText(QRect(xx + 20, y, tw + 4, 20), Qt::AlignLeft | Qt::AlignVCenter, it.second);
        xx += 20 + tw + 22;
    }
}

// Text in a console window; light background so it prints and reads well.
QImage console(int w, int h, const QString &title, const QStringList &lines, int px = 13)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    const QRect client = windowFrame(p, QRect(0, 0, w, h), title);
    p.setFont(monoFont(px));
    p.setPen(kInk);
    const int lh = QFontMetrics(monoFont(px)).height() + 1;
    int y = client.top() + 8;
    for (const QString &l : lines) {
        p.drawText(QRect(client.left() + 10, y, client.width() - 20, lh), Qt::AlignLeft | Qt::AlignVCenter, l);
        y += lh;
    }
    return img;
}

void checkBox(QPainter &p, int x, int y, bool checked, const QString &label, int px = 13)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kWhite);
    p.drawRect(x, y + 2, 13, 13);
    if (checked) {
        p.setPen(QPen(kInk, 2));
        p.drawLine(x + 3, y + 8, x + 6, y + 12);
        p.drawLine(x + 6, y + 12, x + 11, y + 4);
    }
    text(p, QRect(x + 20, y, 600, 18), label, px);
}

void radio(QPainter &p, int x, int y, bool on, const QString &label)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kWhite);
    p.drawEllipse(x, y + 2, 13, 13);
    if (on) {
        p.setBrush(kInk);
        p.drawEllipse(x + 4, y + 6, 5, 5);
    }
    text(p, QRect(x + 20, y, 600, 18), label);
}

void field(QPainter &p, const QRect &r, const QString &value)
{
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    p.setBrush(kWhite);
    p.drawRect(r);
    text(p, r.adjusted(6, 0, -4, 0), value);
}

// ---------------------------------------------------------------- exam 1

QImage netRoutedSubnets()
{
    QImage img = canvas(720, 440, kWhite);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    text(p, QRect(20, 8, 680, 22), QStringLiteral("Network of the branch office"), 15, true);

    // Subnet A bus
    text(p, QRect(20, 40, 400, 20), QStringLiteral("Subnet A: 10.1.1.0, mask 255.255.255.0"), 13, true);
    thickLine(p, QPoint(40, 150), QPoint(680, 150));
    nodeBox(p, QRect(90, 66, 220, 60), {QStringLiteral("FS1 (file server)"), QStringLiteral("IP 10.1.1.10"), QStringLiteral("Gateway 10.1.1.1")});
    thickLine(p, QPoint(200, 126), QPoint(200, 150), 2);

    // Router between the subnets
    nodeBox(p, QRect(430, 180, 220, 64), {QStringLiteral("Router RT1"), QStringLiteral("Interface A: 10.1.1.1"), QStringLiteral("Interface B: 10.1.2.1")}, QColor(0xF0, 0xF0, 0xF0));
    thickLine(p, QPoint(540, 150), QPoint(540, 180), 2);
    thickLine(p, QPoint(540, 244), QPoint(540, 290), 2);

    // Subnet B bus
    thickLine(p, QPoint(40, 290), QPoint(680, 290));
    text(p, QRect(20, 410, 400, 20), QStringLiteral("Subnet B: 10.1.2.0, mask 255.255.255.0"), 13, true);
    nodeBox(p, QRect(40, 320, 230, 80), {QStringLiteral("WKS1"), QStringLiteral("IP 10.1.2.25"), QStringLiteral("Mask 255.255.255.0"), QStringLiteral("Gateway 10.1.1.1")});
    thickLine(p, QPoint(155, 290), QPoint(155, 320), 2);
    nodeBox(p, QRect(300, 320, 230, 80), {QStringLiteral("WKS2"), QStringLiteral("IP 10.1.2.26"), QStringLiteral("Mask 255.255.255.0"), QStringLiteral("Gateway 10.1.2.1")});
    thickLine(p, QPoint(415, 290), QPoint(415, 320), 2);
    return img;
}

QImage diskExtend()
{
    QImage img = canvas(720, 360);
    QPainter p(&img);
    const QRect c = windowFrame(p, QRect(0, 0, 720, 360), QStringLiteral("Disk Management"));
    const int x = c.left() + 10;
    diskRow(p, x, c.top() + 12, {QStringLiteral("Disk 0"), QStringLiteral("Basic"), QStringLiteral("10.00 GB"), QStringLiteral("Online")},
            {{{QStringLiteral("(C:)"), QStringLiteral("4.00 GB NTFS"), QStringLiteral("Healthy (System)")}, 220, kPrimary},
             {{QStringLiteral("DATA (D:)"), QStringLiteral("6.00 GB FAT32"), QStringLiteral("Healthy")}, 345, kPrimary}});
    diskRow(p, x, c.top() + 100, {QStringLiteral("Disk 1"), QStringLiteral("Dynamic"), QStringLiteral("20.00 GB"), QStringLiteral("Online")},
            {{{QStringLiteral("PROJECTS (E:)"), QStringLiteral("8.00 GB NTFS"), QStringLiteral("Healthy")}, 230, kSimple},
             {{QStringLiteral("12.00 GB"), QStringLiteral("Unallocated")}, 335, kUnalloc}});
    diskRow(p, x, c.top() + 188, {QStringLiteral("Disk 2"), QStringLiteral("Basic"), QStringLiteral("20.00 GB"), QStringLiteral("Online")},
            {{{QStringLiteral("20.00 GB"), QStringLiteral("Unallocated")}, 565, kUnalloc}});
    legend(p, x, c.top() + 290, {{kUnalloc, QStringLiteral("Unallocated")}, {kPrimary, QStringLiteral("Primary partition")}, {kSimple, QStringLiteral("Simple volume")}});
    return img;
}

QImage sharePermissions()
{
    QImage img = canvas(720, 420, kWhite);
    QPainter p(&img);
    text(p, QRect(20, 10, 680, 22), QStringLiteral("Folder D:\\Reports on computer WKS7, shared as Reports"), 15, true);
    text(p, QRect(20, 44, 330, 20), QStringLiteral("Share permissions (Reports)"), 13, true);
    table(p, 20, 68, {170, 150}, {{QStringLiteral("Name"), QStringLiteral("Allow")},
                                  {QStringLiteral("Everyone"), QStringLiteral("Read")},
                                  {QStringLiteral("Managers"), QStringLiteral("Full Control")}});
    text(p, QRect(370, 44, 330, 20), QStringLiteral("NTFS permissions (D:\\Reports)"), 13, true);
    table(p, 370, 68, {170, 160}, {{QStringLiteral("Name"), QStringLiteral("Allow")},
                                   {QStringLiteral("Administrators"), QStringLiteral("Full Control")},
                                   {QStringLiteral("Managers"), QStringLiteral("Full Control")},
                                   {QStringLiteral("Sales"), QStringLiteral("Modify")},
                                   {QStringLiteral("Users"), QStringLiteral("Read & Execute")}});
    text(p, QRect(20, 230, 680, 20), QStringLiteral("Group membership"), 13, true);
    table(p, 20, 254, {170, 480}, {{QStringLiteral("User"), QStringLiteral("Member of")},
                                   {QStringLiteral("Anna"), QStringLiteral("Users, Sales")},
                                   {QStringLiteral("Marco"), QStringLiteral("Users, Managers")}});
    text(p, QRect(20, 350, 680, 40), QStringLiteral("No Deny entries are set. The folder's files inherit its NTFS permissions."), 13);
    return img;
}

QImage backupDifferential()
{
    QImage img = canvas(720, 330, kWhite);
    QPainter p(&img);
    text(p, QRect(20, 10, 680, 22), QStringLiteral("Scheduled backup jobs on WKS3 (all files on drive D:)"), 15, true);
    table(p, 20, 44, {140, 90, 180, 250},
          {{QStringLiteral("Day"), QStringLiteral("Time"), QStringLiteral("Backup type"), QStringLiteral("Tape label")},
           {QStringLiteral("Sunday"), QStringLiteral("23:00"), QStringLiteral("Normal"), QStringLiteral("WEEK-SUN")},
           {QStringLiteral("Monday"), QStringLiteral("23:00"), QStringLiteral("Differential"), QStringLiteral("WEEK-MON")},
           {QStringLiteral("Tuesday"), QStringLiteral("23:00"), QStringLiteral("Differential"), QStringLiteral("WEEK-TUE")},
           {QStringLiteral("Wednesday"), QStringLiteral("23:00"), QStringLiteral("Differential"), QStringLiteral("WEEK-WED")},
           {QStringLiteral("Thursday"), QStringLiteral("23:00"), QStringLiteral("Differential"), QStringLiteral("WEEK-THU")},
           {QStringLiteral("Friday"), QStringLiteral("23:00"), QStringLiteral("Differential"), QStringLiteral("WEEK-FRI")},
           {QStringLiteral("Saturday"), QStringLiteral("23:00"), QStringLiteral("Differential"), QStringLiteral("WEEK-SAT")}},
          26);
    text(p, QRect(20, 262, 680, 40), QStringLiteral("Every job completed successfully this week."), 13);
    return img;
}

QImage ipconfigApipa()
{
    return console(kDemoW, kDemoH, QStringLiteral("Command Prompt"),
                   {QStringLiteral("C:\\>ipconfig /all"),
                    QString(),
                    QStringLiteral("Windows 2000 IP Configuration"),
                    QString(),
                    QStringLiteral("  Host Name . . . . . . . . . : WKS12"),
                    QStringLiteral("  Node Type . . . . . . . . . : Hybrid"),
                    QStringLiteral("  IP Routing Enabled. . . . . : No"),
                    QString(),
                    QStringLiteral("Ethernet adapter Local Area Connection:"),
                    QString(),
                    QStringLiteral("  Physical Address. . . . . . : 00-50-8B-4C-12-9E"),
                    QStringLiteral("  DHCP Enabled. . . . . . . . : Yes"),
                    QStringLiteral("  Autoconfiguration Enabled . : Yes"),
                    QStringLiteral("  Autoconfiguration IP Address: 169.254.23.114"),
                    QStringLiteral("  Subnet Mask . . . . . . . . : 255.255.0.0"),
                    QStringLiteral("  Default Gateway . . . . . . :"),
                    QStringLiteral("  DNS Servers . . . . . . . . :"),
                    QString(),
                    QStringLiteral("C:\\>")});
}

// ---------------------------------------------------------------- exam 2

QImage backupIncremental()
{
    QImage img = canvas(720, 340, kWhite);
    QPainter p(&img);
    text(p, QRect(20, 10, 680, 22), QStringLiteral("Backup log of WKS9 (all files on drive D:), this week"), 15, true);
    table(p, 20, 44, {130, 80, 150, 320},
          {{QStringLiteral("Day"), QStringLiteral("Time"), QStringLiteral("Backup type"), QStringLiteral("Result")},
           {QStringLiteral("Monday"), QStringLiteral("22:00"), QStringLiteral("Normal"), QStringLiteral("Completed")},
           {QStringLiteral("Tuesday"), QStringLiteral("22:00"), QStringLiteral("Incremental"), QStringLiteral("Completed")},
           {QStringLiteral("Wednesday"), QStringLiteral("22:00"), QStringLiteral("Incremental"), QStringLiteral("Not run: no tape in the drive")},
           {QStringLiteral("Thursday"), QStringLiteral("22:00"), QStringLiteral("Incremental"), QStringLiteral("Completed")},
           {QStringLiteral("Friday"), QStringLiteral("22:00"), QStringLiteral("Incremental"), QStringLiteral("Scheduled")}},
          28);
    text(p, QRect(20, 230, 680, 60), QStringLiteral("Drive D: failed on Friday at 11:00. The drive has been replaced\nand formatted; the backup tapes are undamaged."), 13, false, Qt::AlignLeft | Qt::AlignTop);
    return img;
}

QImage printerPorts()
{
    QImage img = canvas(560, 460);
    QPainter p(&img);
    const QRect c = windowFrame(p, QRect(0, 0, 560, 460), QStringLiteral("HRLaser Properties"));
    // tab strip
    const QStringList tabs = {QStringLiteral("General"), QStringLiteral("Sharing"), QStringLiteral("Ports"), QStringLiteral("Advanced"), QStringLiteral("Security")};
    int tx = c.left() + 10;
    for (const QString &t : tabs) {
        const int w = QFontMetrics(uiFont(13)).horizontalAdvance(t) + 20;
        const QRect r(tx, c.top() + 10, w, 24);
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
        p.setBrush(t == QStringLiteral("Ports") ? kWhite : kHeader);
        p.drawRect(r);
        text(p, r, t, 13, t == QStringLiteral("Ports"), Qt::AlignCenter);
        tx += w;
    }
    text(p, QRect(c.left() + 16, c.top() + 44, 520, 20), QStringLiteral("Print to the following port(s). Documents will print to the"), 13);
    text(p, QRect(c.left() + 16, c.top() + 62, 520, 20), QStringLiteral("first free checked port."), 13);
    const int x = c.left() + 16;
    int y = c.top() + 90;
    const QList<int> w = {110, 200, 208};
    table(p, x, y, w, {{QStringLiteral("Port"), QStringLiteral("Description"), QStringLiteral("Printer")}}, 24);
    const QList<QStringList> rows = {
        {QStringLiteral("LPT1:"), QStringLiteral("Printer Port"), QStringLiteral("HRLaser")},
        {QStringLiteral("LPT2:"), QStringLiteral("Printer Port"), QString()},
        {QStringLiteral("LPT3:"), QStringLiteral("Printer Port"), QString()},
        {QStringLiteral("COM1:"), QStringLiteral("Serial Port"), QString()},
        {QStringLiteral("COM2:"), QStringLiteral("Serial Port"), QString()},
        {QStringLiteral("FILE:"), QStringLiteral("Print to File"), QString()}};
    y += 24;
    for (int i = 0; i < rows.size(); ++i) {
        p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1));
        p.setBrush(kWhite);
        p.drawRect(QRect(x, y, 518, 24));
        checkBox(p, x + 6, y + 3, i == 0, QString());
        text(p, QRect(x + 28, y, 80, 24), rows[i][0]);
        text(p, QRect(x + 116, y, 200, 24), rows[i][1]);
        text(p, QRect(x + 316, y, 200, 24), rows[i][2]);
        y += 24;
    }
    y += 16;
    checkBox(p, x, y, true, QStringLiteral("Enable bidirectional support"));
    checkBox(p, x, y + 26, true, QStringLiteral("Enable printer pooling"));
    text(p, QRect(x, y + 64, 520, 20), QStringLiteral("Print devices: HR-1 (model LX-4) on LPT1, HR-2 (model LX-4) on LPT2"), 13, true);
    return img;
}

QImage deviceManager()
{
    QImage img = canvas(560, 460);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect c = windowFrame(p, QRect(0, 0, 560, 460), QStringLiteral("Device Manager"));
    const QStringList cats = {QStringLiteral("Computer"), QStringLiteral("Disk drives"), QStringLiteral("Display adapters"),
                              QStringLiteral("DVD/CD-ROM drives"), QStringLiteral("Floppy disk controllers"),
                              QStringLiteral("IDE ATA/ATAPI controllers"), QStringLiteral("Keyboards"),
                              QStringLiteral("Mice and other pointing devices"), QStringLiteral("Monitors"),
                              QStringLiteral("Network adapters"), QStringLiteral("Ports (COM & LPT)"),
                              QStringLiteral("Sound, video and game controllers"), QStringLiteral("System devices"),
                              QStringLiteral("Universal Serial Bus controllers")};
    int y = c.top() + 10;
    const int lh = 21;
    text(p, QRect(c.left() + 14, y, 400, lh), QStringLiteral("- WKS5"), 13, true);
    y += lh;
    for (const QString &cat : cats) {
        const bool open = cat == QStringLiteral("Network adapters");
        text(p, QRect(c.left() + 34, y, 400, lh), (open ? QStringLiteral("- ") : QStringLiteral("+ ")) + cat);
        y += lh;
        if (open) {
            const int ix = c.left() + 62;
            // A disabled device carries a red X over its icon.
            p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
            p.setBrush(QColor(0xD0, 0xD8, 0xE8));
            p.drawRect(ix, y + 3, 15, 14);
            p.setPen(QPen(QColor(0xD0, 0x00, 0x00), 3));
            p.drawLine(ix + 2, y + 5, ix + 13, y + 16);
            p.drawLine(ix + 13, y + 5, ix + 2, y + 16);
            text(p, QRect(ix + 24, y, 400, lh), QStringLiteral("PCI Fast Ethernet Adapter"));
            y += lh;
        }
    }
    return img;
}

QImage netSubnetMask()
{
    QImage img = canvas(720, 430, kWhite);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    text(p, QRect(20, 8, 680, 22), QStringLiteral("Accounting subnet"), 15, true);
    nodeBox(p, QRect(250, 40, 220, 64), {QStringLiteral("Router RT2"), QStringLiteral("IP 192.168.1.1"), QStringLiteral("Mask 255.255.255.192")}, QColor(0xF0, 0xF0, 0xF0));
    thickLine(p, QPoint(360, 104), QPoint(360, 170), 2);
    thickLine(p, QPoint(470, 72), QPoint(560, 72), 2);
    text(p, QRect(566, 62, 150, 20), QStringLiteral("other subnets"), 13);
    thickLine(p, QPoint(30, 170), QPoint(690, 170));
    const int y = 210;
    nodeBox(p, QRect(20, y, 220, 96), {QStringLiteral("ACC1"), QStringLiteral("IP 192.168.1.20"), QStringLiteral("Mask 255.255.255.192"), QStringLiteral("Gateway 192.168.1.1")});
    thickLine(p, QPoint(130, 170), QPoint(130, y), 2);
    nodeBox(p, QRect(250, y, 220, 96), {QStringLiteral("ACC2"), QStringLiteral("IP 192.168.1.45"), QStringLiteral("Mask 255.255.255.192"), QStringLiteral("Gateway 192.168.1.1")});
    thickLine(p, QPoint(360, 170), QPoint(360, y), 2);
    nodeBox(p, QRect(480, y, 220, 96), {QStringLiteral("ACC3"), QStringLiteral("IP 192.168.1.70"), QStringLiteral("Mask 255.255.255.192"), QStringLiteral("Gateway 192.168.1.1")});
    thickLine(p, QPoint(590, 170), QPoint(590, y), 2);
    text(p, QRect(20, 340, 680, 60), QStringLiteral("All three computers are connected to the same hub. ACC1 and ACC2 work normally."), 13);
    return img;
}

QImage permissionsMoveCopy()
{
    QImage img = canvas(720, 380, kWhite);
    QPainter p(&img);
    text(p, QRect(20, 10, 680, 22), QStringLiteral("Volumes and NTFS permissions on WKS4"), 15, true);
    table(p, 20, 44, {90, 210, 100, 280},
          {{QStringLiteral("Volume"), QStringLiteral("Folder"), QStringLiteral("File system"), QStringLiteral("NTFS permissions of the folder")},
           {QStringLiteral("C:"), QStringLiteral("C:\\Budget"), QStringLiteral("NTFS"), QStringLiteral("Finance: Modify")},
           {QStringLiteral("C:"), QStringLiteral("C:\\Archive"), QStringLiteral("NTFS"), QStringLiteral("Auditors: Read")},
           {QStringLiteral("D:"), QStringLiteral("D:\\Public"), QStringLiteral("NTFS"), QStringLiteral("Everyone: Modify")},
           {QStringLiteral("E:"), QStringLiteral("E:\\Temp"), QStringLiteral("FAT32"), QStringLiteral("(none)")}},
          28);
    text(p, QRect(20, 200, 680, 20), QStringLiteral("The file C:\\Budget\\Plan.xls has inherited permissions only (Finance: Modify)."), 13);
    text(p, QRect(20, 222, 680, 20), QStringLiteral("Administrators have Full Control on every NTFS folder shown."), 13);
    return img;
}

// ---------------------------------------------------------------- exam 3

QImage icsHome()
{
    QImage img = canvas(720, 420, kWhite);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    text(p, QRect(20, 8, 680, 22), QStringLiteral("Small office network"), 15, true);
    nodeBox(p, QRect(20, 50, 150, 50), {QStringLiteral("Internet"), QStringLiteral("(ISP, dial-up)")}, QColor(0xF0, 0xF0, 0xF0));
    thickLine(p, QPoint(170, 75), QPoint(250, 75), 2);
    text(p, QRect(176, 50, 80, 20), QStringLiteral("modem"), 13);
    nodeBox(p, QRect(250, 36, 300, 100), {QStringLiteral("HOST (Windows 2000 Professional)"), QStringLiteral("Internet Connection Sharing enabled"), QStringLiteral("on the dial-up connection"), QStringLiteral("LAN adapter: 192.168.0.1 / 255.255.255.0")});
    thickLine(p, QPoint(400, 136), QPoint(400, 190), 2);
    thickLine(p, QPoint(40, 190), QPoint(680, 190));
    nodeBox(p, QRect(40, 240, 300, 110), {QStringLiteral("PC1"), QStringLiteral("IP address: 192.168.1.20 (static)"), QStringLiteral("Mask: 255.255.255.0"), QStringLiteral("Gateway: 192.168.0.1"), QStringLiteral("DNS: 192.168.0.1")});
    thickLine(p, QPoint(190, 190), QPoint(190, 240), 2);
    nodeBox(p, QRect(380, 240, 300, 110), {QStringLiteral("PC2"), QStringLiteral("Obtain an IP address"), QStringLiteral("automatically"), QStringLiteral("Obtain DNS server address"), QStringLiteral("automatically")});
    thickLine(p, QPoint(530, 190), QPoint(530, 240), 2);
    text(p, QRect(20, 370, 680, 40), QStringLiteral("PC2 can browse Web sites. PC1 cannot reach the Internet or PC2."), 13);
    return img;
}

QImage stripedCandidates()
{
    QImage img = canvas(720, 440);
    QPainter p(&img);
    const QRect c = windowFrame(p, QRect(0, 0, 720, 440), QStringLiteral("Disk Management"));
    const int x = c.left() + 10;
    diskRow(p, x, c.top() + 12, {QStringLiteral("Disk 0"), QStringLiteral("Basic"), QStringLiteral("8.00 GB"), QStringLiteral("Online")},
            {{{QStringLiteral("(C:)"), QStringLiteral("8.00 GB NTFS"), QStringLiteral("Healthy (System)")}, 565, kPrimary}});
    diskRow(p, x, c.top() + 100, {QStringLiteral("Disk 1"), QStringLiteral("Dynamic"), QStringLiteral("9.00 GB"), QStringLiteral("Online")},
            {{{QStringLiteral("APPS (E:)"), QStringLiteral("5.00 GB NTFS"), QStringLiteral("Healthy")}, 300, kSimple},
             {{QStringLiteral("4.00 GB"), QStringLiteral("Unallocated")}, 265, kUnalloc}});
    diskRow(p, x, c.top() + 188, {QStringLiteral("Disk 2"), QStringLiteral("Dynamic"), QStringLiteral("4.00 GB"), QStringLiteral("Online")},
            {{{QStringLiteral("4.00 GB"), QStringLiteral("Unallocated")}, 565, kUnalloc}});
    diskRow(p, x, c.top() + 276, {QStringLiteral("Disk 3"), QStringLiteral("Dynamic"), QStringLiteral("4.00 GB"), QStringLiteral("Online")},
            {{{QStringLiteral("4.00 GB"), QStringLiteral("Unallocated")}, 565, kUnalloc}});
    legend(p, x, c.top() + 372, {{kUnalloc, QStringLiteral("Unallocated")}, {kPrimary, QStringLiteral("Primary partition")}, {kSimple, QStringLiteral("Simple volume")}});
    return img;
}

QImage sysmonReport()
{
    QImage img = canvas(kDemoW, kDemoH);
    QPainter p(&img);
    const QRect c = windowFrame(p, QRect(0, 0, kDemoW, kDemoH), QStringLiteral("Performance - System Monitor (report view)"));
    const int x = c.left() + 14;
    text(p, QRect(x, c.top() + 10, 500, 20), QStringLiteral("\\\\WKS21, averages over two hours of normal work"), 13, true);
    table(p, x, c.top() + 40, {200, 200, 100},
          {{QStringLiteral("Object"), QStringLiteral("Counter"), QStringLiteral("Average")},
           {QStringLiteral("Memory"), QStringLiteral("Pages/sec"), QStringLiteral("64.8")},
           {QStringLiteral("Memory"), QStringLiteral("Available Bytes"), QStringLiteral("2,457,600")},
           {QStringLiteral("Processor (_Total)"), QStringLiteral("% Processor Time"), QStringLiteral("31.5")},
           {QStringLiteral("System"), QStringLiteral("Processor Queue Length"), QStringLiteral("1")},
           {QStringLiteral("PhysicalDisk (0 C:)"), QStringLiteral("% Disk Time"), QStringLiteral("88.2")},
           {QStringLiteral("PhysicalDisk (0 C:)"), QStringLiteral("Avg. Disk Queue Length"), QStringLiteral("2.9")},
           {QStringLiteral("Network Interface"), QStringLiteral("Bytes Total/sec"), QStringLiteral("3,210")}},
          30);
    text(p, QRect(x, c.top() + 296, 500, 40), QStringLiteral("The computer has 64 MB of RAM and one hard disk."), 13);
    return img;
}

QImage quotaSettings()
{
    QImage img = canvas(kDemoW, kDemoH);
    QPainter p(&img);
    const QRect c = windowFrame(p, QRect(0, 0, kDemoW, kDemoH), QStringLiteral("DATA (D:) Properties - Quota"));
    const int x = c.left() + 16;
    int y = c.top() + 14;
    text(p, QRect(x, y, 500, 20), QStringLiteral("Status: Disk quotas are enabled"), 13, true);
    y += 32;
    checkBox(p, x, y, true, QStringLiteral("Enable quota management"));
    y += 26;
    checkBox(p, x, y, false, QStringLiteral("Deny disk space to users exceeding quota limit"));
    y += 36;
    text(p, QRect(x, y, 500, 20), QStringLiteral("Select the default quota limit for new users on this volume:"), 13);
    y += 28;
    radio(p, x + 10, y, false, QStringLiteral("Do not limit disk usage"));
    y += 26;
    radio(p, x + 10, y, true, QStringLiteral("Limit disk space to"));
    field(p, QRect(x + 250, y - 2, 90, 22), QStringLiteral("200"));
    text(p, QRect(x + 348, y - 2, 60, 22), QStringLiteral("MB"));
    y += 28;
    text(p, QRect(x + 30, y, 220, 20), QStringLiteral("Set warning level to"));
    field(p, QRect(x + 250, y - 2, 90, 22), QStringLiteral("180"));
    text(p, QRect(x + 348, y - 2, 60, 22), QStringLiteral("MB"));
    y += 40;
    text(p, QRect(x, y, 500, 20), QStringLiteral("Select the quota logging options for this volume:"), 13);
    y += 26;
    checkBox(p, x + 10, y, true, QStringLiteral("Log event when a user exceeds their quota limit"));
    y += 26;
    checkBox(p, x + 10, y, true, QStringLiteral("Log event when a user exceeds their warning level"));
    return img;
}

QImage bootIni()
{
    QImage img = canvas(720, 460, kWhite);
    QPainter p(&img);
    text(p, QRect(20, 8, 680, 22), QStringLiteral("Disk 0 of WKS30 as Disk Management showed it before the failure"), 14, true);
    diskRow(p, 20, 36, {QStringLiteral("Disk 0"), QStringLiteral("Basic"), QStringLiteral("12.00 GB")},
            {{{QStringLiteral("(C:)"), QStringLiteral("3.00 GB FAT32"), QStringLiteral("Healthy (System)")}, 240, kPrimary},
             {{QStringLiteral("(D:)"), QStringLiteral("9.00 GB NTFS"), QStringLiteral("Healthy (Boot)")}, 310, kPrimary}},
            70);
    text(p, QRect(20, 114, 680, 20), QStringLiteral("C: holds Windows 98; D:\\WINNT holds Windows 2000 Professional."), 13);

    text(p, QRect(20, 146, 680, 20), QStringLiteral("C:\\boot.ini"), 13, true);
    const QRect box(20, 168, 680, 150);
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    p.setBrush(QColor(0xFA, 0xFA, 0xFA));
    p.drawRect(box);
    const QStringList lines = {
        QStringLiteral("[boot loader]"),
        QStringLiteral("timeout=30"),
        QStringLiteral("default=multi(0)disk(0)rdisk(0)partition(1)\\WINNT"),
        QStringLiteral("[operating systems]"),
        QStringLiteral("multi(0)disk(0)rdisk(0)partition(1)\\WINNT=\"Windows 2000 Professional\" /fastdetect"),
        QStringLiteral("C:\\=\"Microsoft Windows\""),
    };
    p.setFont(monoFont(12));
    int y = box.top() + 8;
    for (const QString &l : lines) {
        p.setPen(kInk);
        p.drawText(QRect(box.left() + 10, y, box.width() - 20, 22), Qt::AlignLeft | Qt::AlignVCenter, l);
        y += 22;
    }
    text(p, QRect(20, 334, 680, 20), QStringLiteral("Message shown when Windows 2000 Professional is chosen:"), 13, true);
    const QRect msg(20, 358, 680, 70);
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    p.setBrush(QColor(0xFA, 0xFA, 0xFA));
    p.drawRect(msg);
    p.setFont(monoFont(12));
    p.setPen(kInk);
    p.drawText(msg.adjusted(10, 8, -10, -8), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Windows 2000 could not start because the following file is\nmissing or corrupt:\n<Windows 2000 root>\\system32\\ntoskrnl.exe"));
    return img;
}

// ---------------------------------------------------------------- buttons

QImage exhibitButton()
{
    QImage img(104, 33, QImage::Format_ARGB32);
    img.fill(QColor(0xD4, 0xD0, 0xC8));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A pale field whose edges fade into the button face.
    for (int i = 0; i < 5; ++i) {
        const int c = 0xD4 + (0xF6 - 0xD4) * (i + 1) / 5;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(c, c, c - 6 > 0 ? c - 6 : c));
        p.drawRoundedRect(QRectF(i, i, 104 - 2 * i, 33 - 2 * i), 8 - i, 8 - i);
    }
    QFont f = uiFont(15, true);
    p.setFont(f);
    p.setPen(kInk);
    p.drawText(QRect(0, 0, 104, 33), Qt::AlignCenter, QStringLiteral("Exhibit"));
    return img;
}

QImage diagramButton()
{
    QImage img(104, 33, QImage::Format_RGB32);
    img.fill(kWhite);
    QPainter p(&img);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.drawRect(0, 0, 103, 32);
    p.setFont(uiFont(15, true));
    p.setPen(kInk);
    p.drawText(QRect(0, 0, 104, 33), Qt::AlignCenter, QStringLiteral("Diagram"));
    return img;
}

QImage logo()
{
    QImage img(64, 64, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, QColor(0x2E, 0x6F, 0xD0));
    g.setColorAt(1, QColor(0x1A, 0x45, 0x8C));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(3, 3, 58, 58), 12, 12);
    QPainterPath check;
    check.moveTo(16, 33);
    check.lineTo(28, 45);
    check.lineTo(49, 19);
    p.setPen(QPen(kWhite, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(check);
    return img;
}

struct Picture {
    const char *file;
    std::function<QImage()> draw;
    int maxW;
    int maxH;
};

bool writeAll(const QString &dir, const QList<Picture> &pics)
{
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "mkexhibits: cannot create %s\n", qPrintable(dir));
        return false;
    }
    bool ok = true;
    for (const Picture &pic : pics) {
        const QImage img = pic.draw();
        if (img.width() > pic.maxW || img.height() > pic.maxH) {
            std::fprintf(stderr, "mkexhibits: %s is %dx%d, larger than %dx%d\n", pic.file, img.width(),
                         img.height(), pic.maxW, pic.maxH);
            ok = false;
            continue;
        }
        const QString path = QDir(dir).filePath(QString::fromLatin1(pic.file));
        if (!img.save(path, "PNG")) {
            std::fprintf(stderr, "mkexhibits: cannot write %s\n", qPrintable(path));
            ok = false;
        }
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a platform plugin; without a display the offscreen one will do.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = QGuiApplication::arguments();
    if (args.size() == 3 && args[1] == QStringLiteral("--buttons")) {
        const QList<Picture> art = {
            {"exhibit_button.png", exhibitButton, 104, 33},
            {"diagram_button.png", diagramButton, 104, 33},
            {"logo.png", logo, 64, 64},
        };
        return writeAll(args[2], art) ? 0 : 1;
    }
    if (args.size() != 2 || args[1].startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: mkexhibits <outdir>\n       mkexhibits --buttons <outdir>\n");
        return 2;
    }

    const QList<Picture> exhibits = {
        {"net-routed-subnets.png", netRoutedSubnets, kMaxW, kMaxH},
        {"disk-extend-volume.png", diskExtend, kMaxW, kMaxH},
        {"perm-share-ntfs.png", sharePermissions, kMaxW, kMaxH},
        {"backup-differential.png", backupDifferential, kMaxW, kMaxH},
        {"ipconfig-apipa.png", ipconfigApipa, kDemoW, kDemoH},
        {"backup-incremental.png", backupIncremental, kMaxW, kMaxH},
        {"printer-ports.png", printerPorts, kMaxW, kMaxH},
        {"device-manager.png", deviceManager, kMaxW, kMaxH},
        {"net-subnet-mask.png", netSubnetMask, kMaxW, kMaxH},
        {"perm-move-copy.png", permissionsMoveCopy, kMaxW, kMaxH},
        {"ics-office.png", icsHome, kMaxW, kMaxH},
        {"disk-striped.png", stripedCandidates, kMaxW, kMaxH},
        {"sysmon-report.png", sysmonReport, kDemoW, kDemoH},
        {"quota-settings.png", quotaSettings, kDemoW, kDemoH},
        {"boot-ini.png", bootIni, kMaxW, kMaxH},
    };
    return writeAll(args[1], exhibits) ? 0 : 1;
}
