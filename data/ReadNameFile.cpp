/*
 * Reads the star labels from one of two files, chosen by era, turning each five-field record into
 * a label that refers to a star by number. A failed check stops the read, so no partial list is
 * returned.
 */
#include "data/Catalogue.h"
#include "data/StreamReaders.h"
#include "data/KeptReads.h"

#include <utility>

namespace sn {

NameArray ReadNameFields(FieldReader& in)
{
    NameArray labels;
    while (!in.AtEnd()) {
        const std::vector<std::string> f = in.ReadRecord(5);
        const std::string& star = f[0];
        const std::string& placement = f[1];
        const std::string& offset = f[2];
        const std::string& magnitude = f[3];
        const std::string& text = f[4];
        // Tested before the record is converted, so the 200th label is accepted and a 201st record
        // fails whatever its fields hold.
        if (labels.size() == kLabelCapacity)
            in.Fail("名前の数が上限 " + std::to_string(kLabelCapacity) + " を超えています");
        NameRecord r;
        r.starNumber = in.Rounded(star);
        // A label hangs on a star of the catalogue.
        RequireStarNumber(in, r.starNumber, "星の番号 " + std::to_string(r.starNumber));
        // Placement is stored as read, with no check against the known codes.
        r.placement = placement;
        r.labelOffset = in.Rounded(offset);
        r.magnitude = in.Rounded(magnitude);
        r.text = text;
        labels.push_back(std::move(r));
    }
    return labels;
}

NameArray ReadNameFile(bool edoEra)
{
    // One static store serves both files, told apart by name.
    static KeptReads<NameArray> kept;
    const char* const name = edoEra ? "HOSHIMEI.DAT" : "NAME.DAT";
    return kept.Get(name, [name] {
        FieldReader in(name);
        return ReadNameFields(in);
    });
}

} // namespace sn
