// A report template: an RTF document cut into the part around the rows and one block per band.
//
// Markup
// ------
// A template is an ordinary RTF document. Inside it:
//
//   * A band block is the RTF between a start marker and an end marker, both empty destination groups:
//         {\*\band zag3} ...RTF of the block... {\*\endband}
//     The band name is compared without regard to letter case. The block must be balanced: it may close
//     only groups it opened, so that any number of copies of it, in any order, keep the document valid.
//     Blocks do not nest, and a name appears only once. For a table band the block usually holds one whole
//     row, from \trowd to \row; for a line band one paragraph, from \pard to \par.
//
//   * A variable is written as its name in square brackets, [n1]. The name is a letter or "_" followed by
//     letters, digits or "_". Variables are recognised only inside band blocks; everything else is copied
//     as it is. Merging puts the variable's text in place of the marker, escaped for RTF, with the character
//     formatting in force at the "[".
//
//   * The rest of the document is copied once: what comes before the first block (header, font and colour
//     tables, page setup) before the rows, and what comes between and after the blocks after the rows.
//
// Surviving a word processor
// --------------------------
// Word processors split text into runs as they please, so after an edit "[n1]" may be stored as
//     [}{\rtlch\fcs1 \af0 \insrsid2 n1}{\insrsid2 ]
// Inside a marker the engine therefore passes over line breaks, group braces, control words that only set
// formatting and destination groups such as {\*\bkmkstart x}; those are kept in the output (so the braces
// stay balanced) and only the marker's characters are removed. A control word that stands for text or
// structure (\par, \tab, \cell, \row, \u...) or any other character ends the attempt, and the brackets stay
// ordinary text.
// Word processors drop destination groups they do not know, and with them the band markers: merging then
// fails with "no band" for the first row that needs one, rather than writing a broken report.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class RtfTemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A piece of a band block: literal RTF, or a variable (`variable` not empty) put in its place.
struct RtfPiece {
    std::string rtf;
    std::string variable;
};

struct RtfBand {
    std::string name;  // as written in the template
    std::vector<RtfPiece> pieces;
};

class RtfTemplate {
public:
    // Throws RtfTemplateError for a malformed template (see the markup above), with the reason.
    static RtfTemplate Parse(std::string_view rtf);
    // Reads and parses a file; a file that is missing or cannot be read is an RtfTemplateError too.
    static RtfTemplate Load(const std::string& path);

    const std::string& prologue() const { return prologue_; }  // copied before the rows
    const std::string& epilogue() const { return epilogue_; }  // copied after the rows
    const std::vector<RtfBand>& bands() const { return bands_; }
    const RtfBand* findBand(std::string_view name) const;  // nullptr when the template has none of that name

private:
    std::string prologue_;
    std::string epilogue_;
    std::vector<RtfBand> bands_;
};
