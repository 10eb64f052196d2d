#pragma once
// Joins PDF documents written by this program's PDF writer (Qt's) into one, their pages in
// order: how a long document written in parts on several threads becomes one file.
#include <QByteArray>

#include <vector>

namespace rt {

// The documents' pages in order in one document, with the first one's information
// dictionary; empty when a part is not laid out as that writer lays out its files (a
// cross-reference table, a catalog, one page tree).
QByteArray joinPdfs(const std::vector<QByteArray>& parts);

} // namespace rt
