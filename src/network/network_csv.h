// The network solution as CSV files (UTF-8, comma-separated, point as decimal separator, 3 decimals; flows in t/h,
// heads in m): segments, consumers and nodes.
#pragma once

#include <string>

#include "model/scheme.h"
#include "network/network_solution.h"

// segment,uz1,uz2,supply_flow,return_flow,supply_loss,return_loss,supply_head1,supply_head2,return_head1,return_head2
// One row per segment in table order; the return columns are empty in a one-pipe scheme, all values of a segment left
// out are empty.
std::string SegmentsCsv(const Scheme& scheme, const NetworkSolution& solution);
// consumer,node,design_flow,actual_flow,ratio,available_head: one row per consumer in table order; the actual flow and
// the ratio are empty where no flow was found (the ring calculation, a design flow of 0 for the ratio).
std::string ConsumersCsv(const Scheme& scheme, const NetworkSolution& solution);
// node,supply_head,return_head,terrain: ascending node number.
std::string NodesCsv(const NetworkSolution& solution);

// Each writes its file whole or leaves the old one as it was; false when it could not be written.
bool WriteSegmentsCsv(const std::string& path, const Scheme& scheme, const NetworkSolution& solution);
bool WriteConsumersCsv(const std::string& path, const Scheme& scheme, const NetworkSolution& solution);
bool WriteNodesCsv(const std::string& path, const NetworkSolution& solution);
