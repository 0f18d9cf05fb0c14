// The relationship chart: how the 1st and 2nd individuals are related, and the naming of
// a relationship from its two generation distances.
#pragma once
#include <string>

namespace charts {

// RELATIONS RUN: the statement in both directions, or the not-related lines, for
// selected_person and second_person. The RELATIONS menu ends the printed chart afterwards.
void run_relations_chart();
// The principal record's number for any record of an individual (reads that person record);
// 0 for 0 or a number outside 1-999.
int principal_number(int person);
// Generation 0-6 of an ancestor slot 1-127 (slots outside are held to that range).
int slot_generation(int slot);
// What A is to B, from A's distance g1 and B's distance g2 (0-6, others held to that range)
// to the common point and A's sex code: "1" male words, "2" female words, any other code
// the neutral words (Spouse, Parent, Child, Sibling, Uncle/Aunt, Nephew/Niece).
std::string relationship_name(int g1, int g2, char sex);

}  // namespace charts
