// One PDF made of documents written apart by the toolkit's PDF writer (a kit's pages,
// each painted on its own thread into a document of its own): their pages in order,
// every object copied as it is, stream data byte for byte (nothing inflated or
// deflated again), the first document's Info dictionary (creator, producer) for the
// whole. Only object numbers change, and only outside stream data.
//
// It reads exactly what that writer makes: one cross-reference table from object 0,
// objects at the offsets it names, a catalog holding only the page tree, a flat page
// tree. Anything else is refused rather than guessed at.
#pragma once

#include <QByteArray>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sn {

// Where the joined file's bytes go (as ByteSink of RasterRows.h); false when they
// could not be written.
using PdfSink = std::function<bool(const void* data, std::size_t size)>;

// Writes the joined file to `sink`. Returns what went wrong (a document not of that
// form, a sink that refused bytes), or nothing; on failure part of the file may have
// gone to the sink.
std::optional<std::string> JoinPdfDocuments(const std::vector<const QByteArray*>& documents, const PdfSink& sink);

} // namespace sn
