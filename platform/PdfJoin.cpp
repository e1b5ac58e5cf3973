/*
 * Joins several PDFs into one by copying object bytes and changing object numbers, without
 * decoding any stream. Each input is first parsed into a Document of offsets into the caller's
 * bytes and checked against a narrow form; then every further document's numbers are mapped behind
 * the first's, and the objects, page tree, table and trailer go out through a counting writer. The
 * offsets in the new table come from that count, so each must be noted just before its object is
 * put. Any mismatch throws Refused, which the entry point turns into its returned message.
 */
#include "platform/PdfJoin.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string_view>

namespace sn {

namespace {

using Text = std::string_view;

// A document that is not what the joiner reads, or a sink that refused bytes.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// PDF 32000-1, 7.2.2: white-space and delimiter characters.
bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool IsDelimiter(char c)
{
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
           c == '%';
}

// A token is a pair of offsets, not a copy, so that a writer can copy the bytes between two tokens
// exactly as they lie.
struct Token {
    std::size_t begin = 0, end = 0;
};

// The tokens of object syntax (outside stream data): strings, hex strings, names and
// comments are taken whole, so no byte inside them is read as a number or keyword.
class Lexer {
public:
    Lexer(Text text, std::size_t at) : t_(text), at_(at) {}

    // Gives the next token, or nothing once only white space and comments remain. A string, a hex
    // string or a lone '>' that breaks the syntax throws instead.
    std::optional<Token> Next()
    {
        // White space may follow a comment and another comment may follow that, so both are
        // skipped in turn until something else stands there.
        for (;;) {
            while (at_ < t_.size() && IsSpace(t_[at_]))
                ++at_;
            if (at_ >= t_.size() || t_[at_] != '%')
                break;
            while (at_ < t_.size() && t_[at_] != '\n' && t_[at_] != '\r')
                ++at_;
        }
        if (at_ >= t_.size())
            return std::nullopt;
        const std::size_t begin = at_;
        const char c = t_[at_];
        if (c == '(') {
            int depth = 0;
            // The body runs before the test because the opening bracket itself raises depth to 1.
            // Nested brackets count, so "(a(b)c)" is one token, and a backslash skips the byte
            // after it, so "\)" closes nothing.
            do {
                const char s = t_[at_++];
                if (s == '\\')
                    ++at_;
                else if (s == '(')
                    ++depth;
                else if (s == ')')
                    --depth;
            } while (depth > 0 && at_ < t_.size());
            // A backslash as the last byte moves the position one past the end, hence the second
            // test.
            if (depth > 0 || at_ > t_.size())
                throw Refused("a string runs to the end");
        } else if (c == '<' || c == '>') {
            // "<<" and ">>" are one token of two bytes; a single '<' opens a hex string, which
            // runs through its '>'.
            if (at_ + 1 < t_.size() && t_[at_ + 1] == c) {
                at_ += 2;
            } else if (c == '<') {
                const std::size_t close = t_.find('>', at_);
                if (close == Text::npos)
                    throw Refused("a hex string runs to the end");
                at_ = close + 1;
            } else {
                throw Refused("a lone '>'");
            }
        } else if (c == '[' || c == ']' || c == '{' || c == '}' || c == ')') {
            ++at_;
        } else {
            // The first byte is stepped over unseen because a slash is itself a delimiter and
            // would stop the loop at once. "/Type/Page" thus gives "/Type" and then "/Page".
            ++at_; // a name's slash, or the first regular character
            while (at_ < t_.size() && !IsSpace(t_[at_]) && !IsDelimiter(t_[at_]))
                ++at_;
        }
        return Token{begin, at_};
    }

    // For places where the syntax demands another token: running out is an error here, not an end.
    Token Expect()
    {
        const std::optional<Token> t = Next();
        if (!t)
            throw Refused("the file ends early");
        return *t;
    }

private:
    Text t_;
    std::size_t at_;
};

// Takes digits and nothing else: "0000000017" gives 17, while "-5", "1.5", "12a" and a number too
// large for 64 bits give nothing. Callers compare the optional directly with a number, so a token
// that is no number counts as unequal.
std::optional<std::int64_t> Integer(Text s)
{
    std::int64_t v = 0;
    if (s.empty() || s.front() < '0' || s.front() > '9')
        return std::nullopt;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

struct Object {
    std::int64_t number = 0;
    std::size_t begin = 0, end = 0; // from "n 0 obj" to the next object or the table
};

// One document as its cross-reference table describes it.
struct Document {
    // A view of the caller's bytes, which must outlive this Document and each Text cut from it.
    Text bytes;
    // Everything before this offset is the file's header, which the joined file takes from the
    // first document.
    std::size_t firstObject = 0;
    std::int64_t size = 0; // objects 0 .. size - 1
    std::int64_t info = 0, root = 0, pages = 0;
    std::vector<Object> objects; // in the file's order
    // Object number to index in `objects`. Being indices, they hold only for the sorted order and
    // are filled in after the sort.
    std::map<std::int64_t, std::size_t> byNumber;
    std::vector<std::int64_t> kids;
    // Tokens joined by single spaces, so trees that differ just in spacing compare equal. The
    // joined file has one tree, so all documents must agree on the rest of it.
    std::string pagesShape; // the page tree's dictionary without its kids and count

    Text Of(Token t) const { return bytes.substr(t.begin, t.end - t.begin); }
    const Object& Get(std::int64_t number) const
    {
        const auto it = byNumber.find(number);
        if (it == byNumber.end())
            throw Refused("object " + std::to_string(number) + " is not in the table");
        return objects[it->second];
    }
    // The tokens of an object after "n 0 obj", up to "endobj" or "stream".
    std::vector<Token> Body(const Object& o) const
    {
        // The view is cut at the object's end but not at its start, which keeps token offsets
        // counted from the start of the file.
        Lexer lex(bytes.substr(0, o.end), o.begin);
        // Steps over the number, the generation and "obj".
        for (int i = 0; i < 3; ++i)
            lex.Expect();
        std::vector<Token> body;
        for (std::optional<Token> t = lex.Next(); t; t = lex.Next()) {
            if (Of(*t) == "endobj" || Of(*t) == "stream")
                return body;
            body.push_back(*t);
        }
        throw Refused("object " + std::to_string(o.number) + " does not end");
    }
};

// The reference `name n 0 R` in a dictionary's tokens.
std::int64_t RefAfter(const Document& d, const std::vector<Token>& tokens, Text name)
{
    // Four tokens make a match, for example "/Root", "12", "0", "R", which returns 12. A
    // generation other than 0 does not match.
    for (std::size_t i = 0; i + 3 < tokens.size(); ++i)
        if (d.Of(tokens[i]) == name && d.Of(tokens[i + 2]) == "0" && d.Of(tokens[i + 3]) == "R")
            if (const auto n = Integer(d.Of(tokens[i + 1])))
                return *n;
    throw Refused(std::string(name) + " is missing");
}

// Parses and checks one document from its end backwards: startxref, table, trailer, then objects,
// catalog and page tree. Each step relies on the ones before it, and what returns has passed every
// check, so the joining code need not repeat them.
Document Read(Text bytes)
{
    Document d;
    d.bytes = bytes;
    if (bytes.substr(0, 5) != "%PDF-")
        throw Refused("no PDF header");
    // The search goes from the back, so the last startxref in the file is the one used.
    const std::size_t start = bytes.rfind("startxref");
    if (start == Text::npos)
        throw Refused("no startxref");
    Lexer tail(bytes, start);
    tail.Expect();
    const auto xrefAt = Integer(d.Of(tail.Expect()));
    if (!xrefAt || static_cast<std::size_t>(*xrefAt) >= start)
        throw Refused("the table's offset lies outside the file");

    // One table from object 0, every object in use (as the writer makes it).
    Lexer table(bytes, static_cast<std::size_t>(*xrefAt));
    const Text first = d.Of(table.Expect());
    const auto from = Integer(d.Of(table.Expect()));
    const auto count = Integer(d.Of(table.Expect()));
    // A count below 2 would leave no object besides the free object 0, and later code takes the
    // first object without asking.
    if (first != "xref" || from != 0 || !count || *count < 2)
        throw Refused("not one table from object 0");
    for (std::int64_t i = 0; i < *count; ++i) {
        const auto offset = Integer(d.Of(table.Expect()));
        const auto generation = Integer(d.Of(table.Expect()));
        const Text kind = d.Of(table.Expect());
        if (!offset || !generation)
            throw Refused("a broken table entry");
        if (i == 0) {
            if (kind != "f")
                throw Refused("object 0 is not free");
            continue;
        }
        // Since every number from 1 up must be in use, the joiner can hand out new numbers without
        // gaps in its own table.
        if (kind != "n" || *generation != 0 || static_cast<std::size_t>(*offset) >= static_cast<std::size_t>(*xrefAt))
            throw Refused("object " + std::to_string(i) + " is not in use in this file");
        d.objects.push_back({i, static_cast<std::size_t>(*offset), 0});
    }
    if (d.Of(table.Expect()) != "trailer")
        throw Refused("no trailer after the table");
    std::vector<Token> trailer;
    for (Token t = table.Expect(); d.Of(t) != "startxref"; t = table.Expect())
        trailer.push_back(t);
    for (std::size_t i = 0; i + 1 < trailer.size(); ++i)
        if (d.Of(trailer[i]) == "/Size")
            d.size = Integer(d.Of(trailer[i + 1])).value_or(0);
    if (d.size != *count)
        throw Refused("the trailer's /Size is not the table's");
    d.info = RefAfter(d, trailer, "/Info");
    d.root = RefAfter(d, trailer, "/Root");

    // Each object runs to the next one in the file, the last to the table.
    std::sort(d.objects.begin(), d.objects.end(), [](const Object& a, const Object& b) { return a.begin < b.begin; });
    for (std::size_t i = 0; i < d.objects.size(); ++i) {
        Object& o = d.objects[i];
        o.end = i + 1 < d.objects.size() ? d.objects[i + 1].begin : static_cast<std::size_t>(*xrefAt);
        // After the sort an equal offset shows as an empty object. The last object cannot be
        // empty, as its offset was checked to lie before the table.
        if (o.end <= o.begin)
            throw Refused("two objects at one offset");
        // The table's offset is proved by reading "n 0 obj" there, and the extent by finding
        // "endobj" last once trailing white space is cut.
        Lexer head(bytes.substr(0, o.end), o.begin);
        const auto number = Integer(d.Of(head.Expect()));
        const Text generation = d.Of(head.Expect()), keyword = d.Of(head.Expect());
        Text body = bytes.substr(o.begin, o.end - o.begin);
        while (!body.empty() && IsSpace(body.back()))
            body.remove_suffix(1);
        if (number != o.number || generation != "0" || keyword != "obj" || body.size() < 6 ||
            body.substr(body.size() - 6) != "endobj")
            throw Refused("object " + std::to_string(o.number) + " is not where the table says");
        d.byNumber[o.number] = i;
    }
    d.firstObject = d.objects.front().begin;

    // The catalog holds the page tree and nothing else; the tree is one level of pages.
    const std::vector<Token> catalog = d.Body(d.Get(d.root));
    d.pages = RefAfter(d, catalog, "/Pages");
    // The eight tokens are "<<", "/Type", "/Catalog", "/Pages", the three of its reference and
    // ">>". One more entry would make the count larger, and would be lost when a further
    // document's catalog is dropped.
    if (catalog.size() != 8 || d.Of(catalog[1]) != "/Type" || d.Of(catalog[2]) != "/Catalog")
        throw Refused("the catalog holds more than the page tree");
    const std::vector<Token> tree = d.Body(d.Get(d.pages));
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const Text t = d.Of(tree[i]);
        if (t == "/Parent")
            throw Refused("the page tree has more than one level");
        if (t == "/Kids" && i + 1 < tree.size() && d.Of(tree[i + 1]) == "[") {
            // Each kid is three tokens, "n 0 R". The loop stops on the closing bracket, which the
            // outer loop's step then passes.
            for (i += 2; i < tree.size() && d.Of(tree[i]) != "]"; i += 3) {
                const auto kid = Integer(d.Of(tree[i]));
                if (!kid || i + 2 >= tree.size() || d.Of(tree[i + 1]) != "0" || d.Of(tree[i + 2]) != "R")
                    throw Refused("a page tree's kid is no reference");
                d.kids.push_back(*kid);
            }
            d.pagesShape += "/Kids [] ";
            continue;
        }
        if (t == "/Count" && i + 1 < tree.size()) {
            // Compared with the kids gathered so far, so the check relies on "/Kids" standing
            // before "/Count".
            if (Integer(d.Of(tree[i + 1])) != static_cast<std::int64_t>(d.kids.size()))
                throw Refused("the page tree's count is not its kids'");
            d.pagesShape += "/Count ";
            ++i;
            continue;
        }
        // Whatever is neither kids nor count goes into the shape word for word.
        d.pagesShape += std::string(t) + ' ';
    }
    if (d.kids.empty())
        throw Refused("no pages");
    for (const std::int64_t kid : d.kids) {
        const std::vector<Token> page = d.Body(d.Get(kid));
        if (page.size() < 3 || d.Of(page[1]) != "/Type" || d.Of(page[2]) != "/Page")
            throw Refused("a kid of the page tree is no page");
    }
    return d;
}

// The joined file's bytes on their way to the sink, counted: small pieces gathered,
// stream data handed on as it lies.
class Out {
public:
    explicit Out(const PdfSink& sink) : sink_(sink) {}
    void Put(Text t)
    {
        // What is held goes first, or the large piece would overtake the small ones put before it.
        if (t.size() >= kGather) {
            Flush();
            Send(t);
        } else {
            held_ += t;
            if (held_.size() >= kGather)
                Flush();
        }
        // Counts held bytes as well as sent ones, so Written() is the position in the joined file
        // even before the sink has seen it.
        written_ += t.size();
    }
    // Must be called after the last Put: nothing sends the held bytes when the object is
    // destroyed.
    void Flush()
    {
        Send(held_);
        held_.clear();
    }
    std::size_t Written() const { return written_; }

private:
    static constexpr std::size_t kGather = 64 * 1024;
    void Send(Text t)
    {
        if (!t.empty() && !sink_(t.data(), t.size()))
            throw Refused("the output refused bytes");
    }
    const PdfSink& sink_;
    std::string held_;
    std::size_t written_ = 0;
};

using Numbers = std::map<std::int64_t, std::int64_t>; // a document's object numbers in the joined file

// The numbers without an entry are the dropped catalog and Info of a further document. A reference
// to one would dangle, so the join stops.
std::int64_t Renumbered(const Numbers& numbers, std::int64_t n)
{
    const auto it = numbers.find(n);
    if (it == numbers.end())
        throw Refused("a reference to object " + std::to_string(n) + ", which the joined file does not keep");
    return it->second;
}

// One object with its number and every reference in its dictionary renumbered; from
// the keyword "stream" on (its data) or after "endobj", bytes as they are.
void PutObject(const Document& d, const Object& o, const Numbers& numbers, Out& out)
{
    Lexer lex(d.bytes.substr(0, o.end), o.begin);
    // Bytes before this offset have been written. Each replaced number moves it on, and the
    // stretch up to the next replacement goes out in one piece.
    std::size_t copied = o.begin;
    std::optional<Token> before, last;
    for (;;) {
        const Token t = lex.Expect();
        const Text word = d.Of(t);
        // Stopping at "stream" keeps the lexer out of binary data, where bytes could look like a
        // reference or an unclosed string.
        if (word == "stream" || word == "endobj")
            break;
        // The object's own heading has the same form as a reference, so "12 0 obj" and "12 0 R"
        // are both caught here. If 12 maps to 57, "57" is written and " 0 R" follows with the next
        // stretch copied.
        if ((word == "R" || word == "obj") && before && last && d.Of(*last) == "0") {
            if (const auto n = Integer(d.Of(*before))) {
                out.Put(d.bytes.substr(copied, before->begin - copied));
                out.Put(std::to_string(Renumbered(numbers, *n)));
                copied = before->end;
            }
        }
        before = last;
        last = t;
    }
    out.Put(d.bytes.substr(copied, o.end - copied));
}

// The first document's page tree with every document's pages as its kids.
void PutPageTree(const Document& d, const std::vector<std::int64_t>& kids, Out& out)
{
    // The first document's numbers do not change, so the heading and any other reference in this
    // object can be copied as they are; `kids` must already hold joined numbers.
    const Object& o = d.Get(d.pages);
    Lexer lex(d.bytes.substr(0, o.end), o.begin);
    std::size_t copied = o.begin;
    for (;;) {
        const Token t = lex.Expect();
        const Text word = d.Of(t);
        if (word == "endobj")
            break;
        if (word == "/Kids") {
            Token open = lex.Expect();
            Token close = open;
            while (d.Of(close) != "]")
                close = lex.Expect();
            // Copies through the opening bracket; the old kids are skipped and copying resumes at
            // the closing one. Kids 3 and 9 give "3 0 R" and "9 0 R", a line each.
            out.Put(d.bytes.substr(copied, open.end - copied));
            std::string list = "\n";
            for (const std::int64_t kid : kids)
                list += std::to_string(kid) + " 0 R\n";
            out.Put(list);
            copied = close.begin;
        } else if (word == "/Count") {
            const Token n = lex.Expect();
            out.Put(d.bytes.substr(copied, n.begin - copied));
            out.Put(std::to_string(kids.size()));
            copied = n.end;
        }
    }
    out.Put(d.bytes.substr(copied, o.end - copied));
}

} // namespace

std::optional<std::string> JoinPdfDocuments(const std::vector<const QByteArray*>& documents, const PdfSink& sink)
{
    if (documents.empty())
        return "no documents";
    try {
        // All documents are read before the first byte goes out, so a malformed one is refused
        // with the sink untouched.
        std::vector<Document> docs;
        for (const QByteArray* bytes : documents)
            docs.push_back(Read(Text(bytes->constData(), static_cast<std::size_t>(bytes->size()))));
        const Document& head = docs.front();

        // The first document keeps its numbers; each further one follows on, its
        // catalog and Info dropped and its page tree become the first's.
        std::vector<Numbers> numbers(docs.size());
        // The first number free after the first document. With a size of 10 there, and a second
        // document of size 8 whose Info, catalog and tree are 1, 2 and 3, objects 4 to 7 become 10
        // to 13 and `next` ends at 14.
        std::int64_t next = head.size;
        for (const Object& o : head.objects)
            numbers[0][o.number] = o.number;
        std::vector<std::int64_t> kids = head.kids;
        for (std::size_t k = 1; k < docs.size(); ++k) {
            const Document& d = docs[k];
            if (d.pagesShape != head.pagesShape)
                throw Refused("the page trees differ beyond their pages");
            for (std::int64_t n = 1; n < d.size; ++n) {
                // Every further tree maps to the first one's number, so the pages' references to
                // their parent lead to the joined tree.
                if (n == d.pages)
                    numbers[k][n] = head.pages;
                else if (n != d.info && n != d.root)
                    numbers[k][n] = next++;
            }
            for (const std::int64_t kid : d.kids)
                kids.push_back(Renumbered(numbers[k], kid));
        }

        Out out(sink);
        out.Put(head.bytes.substr(0, head.firstObject));
        // Indexed by joined number. Each number from 1 to next - 1 gets its offset below; entry 0
        // stays unused, the table's first line standing for it.
        std::vector<std::size_t> offsets(static_cast<std::size_t>(next), 0);
        for (std::size_t k = 0; k < docs.size(); ++k)
            for (const Object& o : docs[k].objects) {
                // Must be tested before the renumbering, which throws for these numbers. The first
                // document's Info and catalog stay, as the trailer names them.
                const bool dropped = k > 0 && (o.number == docs[k].info || o.number == docs[k].root);
                if (dropped || o.number == docs[k].pages)
                    continue;
                offsets[static_cast<std::size_t>(Renumbered(numbers[k], o.number))] = out.Written();
                PutObject(docs[k], o, numbers[k], out);
            }
        // The tree goes last, once, in place of all the trees skipped above.
        offsets[static_cast<std::size_t>(head.pages)] = out.Written();
        PutPageTree(head, kids, out);

        // The table and trailer as the writer lays them out.
        const std::size_t tableAt = out.Written();
        std::string table = "xref\n0 " + std::to_string(next) + "\n0000000000 65535 f \n";
        char entry[32];
        for (std::size_t n = 1; n < offsets.size(); ++n) {
            // A table entry has a fixed length of 20 bytes, which the space before the line end
            // makes up: offset 1234 gives "0000001234 00000 n " and the line feed.
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets[n]);
            table += entry;
        }
        table += "trailer\n<<\n/Size " + std::to_string(next) + " \n/Info " + std::to_string(head.info) +
                 " 0 R\n/Root " + std::to_string(head.root) + " 0 R\n>>\nstartxref\n" + std::to_string(tableAt) +
                 " \n%%EOF\n";
        out.Put(table);
        out.Flush();
    } catch (const Refused& e) {
        // The message is copied out before the exception goes. Other exceptions, such as running
        // out of memory, pass on to the caller.
        return std::string(e.what());
    }
    return std::nullopt;
}

} // namespace sn
