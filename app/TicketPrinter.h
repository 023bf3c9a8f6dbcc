#pragma once
// Logged picks printed as tickets: one ticket per pick, its numbers in large
// type with its groups (the main numbers, each bonus pool) set apart, the
// profile, date and time above them and the pick's verify line in small
// type below, so that anyone holding the paper can check the pick with the
// program. Tickets follow one another down the page and go on to the next
// page when the page is full. Painted with QPainter on any paged device: a
// printer, its preview, or a PDF file.
#include <QString>

#include <string>
#include <vector>

class QPagedPaintDevice;
struct THistoryRow;

struct TPrintedTicket {
    std::string Date;
    std::string Time;
    std::string Profile;
    std::vector<int> Numbers;    // in the order logged
    std::vector<int> GroupSizes; // the pick's groups, in order
    // The verify line; empty when the pick has none (Note says why).
    std::string VerifyLine;
    std::string Note;
};

// The tickets of logged rows, each with its verify line (or the reason it
// has none), translated.
std::vector<TPrintedTicket> TicketsOfRows(const std::vector<THistoryRow> &rows);

// Paints the tickets on device, starting on its current page; returns the
// pages used (0 for no tickets: nothing is painted).
int PaintTickets(QPagedPaintDevice &device, const std::vector<TPrintedTicket> &tickets);

// Writes the tickets to a PDF file at path (A4); false when it could not be
// written.
bool SaveTicketsAsPdf(const QString &path, const std::vector<TPrintedTicket> &tickets);
