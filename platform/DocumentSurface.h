// A surface whose sheets are documents (printer pages, files). Every drawing of a
// sheet is kept until EndDoc completes the sheet; only then does the sheet go out as
// one document. AbortDoc drops the kept sheet, so half a sheet never reaches paper or
// a file, whatever the back end can or cannot cancel.
#pragma once

#include "core/Units.h"
#include "platform/PainterSurface.h"

#include <QString>

#include <utility>
#include <vector>

namespace sn {

// The file the n-th document of a series goes to: "<stem>-n.<suffix>" beside `name`,
// so the sheets of one render do not overwrite each other.
QString NumberedFileName(const QString& name, int number);

class DocumentSurface : public PainterSurface {
public:
    // Sends the sheet drawn since the last EndDoc (nothing when nothing was drawn).
    // Throws std::runtime_error when the back end refuses the document.
    void EndDoc() override;
    // Forgets the sheet drawn since the last EndDoc.
    void AbortDoc() override;
    // Sheets are never cleared: a page is a new document.
    void Cls() override {}

    // Documents sent so far.
    int DocumentCount() const { return documents_; }
    bool HasOpenDocument() const { return !steps_.empty() || SheetBegun(); }

protected:
    void Paint(PaintStep step) override { steps_.push_back(std::move(step)); }
    // Whether the open sheet has already gone out in part (a surface that paints a
    // sheet's steps as they come): EndDoc then sends it even with no step kept.
    virtual bool SheetBegun() const { return false; }
    // The open sheet's steps kept so far, handed out (to be painted before its end).
    std::vector<PaintStep> TakeKeptSteps() { return std::exchange(steps_, {}); }
    // One more document sent (a part's, spliced in): its number.
    int CountDocument() { return ++documents_; }
    // Writes one finished sheet, the `number`th (from 1), or hands it on to be
    // written; throws on failure.
    virtual void SendDocument(int number, std::vector<PaintStep> steps) = 0;

private:
    std::vector<PaintStep> steps_;
    int documents_ = 0;
};

} // namespace sn
