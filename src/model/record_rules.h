// The rules an entered segment, consumer or device must meet before it is written: one function per record kind
// lists every problem, in the order the editors check them, with the words the editors show. An editor shows the
// first; a spreadsheet import lists them all under the row's line and the field's column.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/entered_records.h"

// One problem of an entered record: the field it concerns and what the user is told.
template <typename F>
struct RecordProblem {
    F field;
    std::string message;
    // Another record already has this one's identity (a segment's nodes, a consumer's name): nothing is wrong with
    // the field itself, so an editor leaves the focus where it is.
    bool clash = false;

    bool operator==(const RecordProblem&) const = default;
};

using SegmentProblem = RecordProblem<SegmentField>;
using ConsumerProblem = RecordProblem<ConsumerField>;
using DeviceProblem = RecordProblem<DeviceField>;

// Another record with the entered record's identity, as the caller found it: none, one of the scheme's, or one on
// an earlier line of the file being imported.
struct Clash {
    enum class With { Nothing, Scheme, FileLine };
    With with = With::Nothing;
    int line = 0;  // FileLine: the line of the file

    // A clash with one of the scheme's records when `found`, none otherwise.
    static Clash InScheme(bool found) { return {found ? With::Scheme : With::Nothing, 0}; }
    // A clash with the record on `line` of the file.
    static Clash AtLine(int line) { return {With::FileLine, line}; }
};

// A segment: the clash; both nodes given and different; the supply pipe's diameter and length; a terminal
// segment's supply flow; in a two-pipe scheme the same for the return pipe.
std::vector<SegmentProblem> SegmentProblems(const EnteredSegment& entry, SchemeKind kind, Clash clash = {});
// A consumer: the clash; a name, a node and a flow.
std::vector<ConsumerProblem> ConsumerProblems(const EnteredConsumer& entry, Clash clash = {});
// A booster pump or an additional resistance (the same words for both): a node and a head.
std::vector<DeviceProblem> DeviceProblems(const EnteredDevice& entry);

// Whether a segment of the table other than record `ownRow` (-1: none) joins the two nodes, either way round.
bool SegmentBetweenExists(const SegmentTable& segments, int32_t nodeA, int32_t nodeB, int ownRow);
// Whether a consumer other than record `ownRow` (-1: none) has the name, blanks aside, as it would be stored.
bool ConsumerNameExists(const ConsumerTable& consumers, std::string_view typedName, int ownRow);
