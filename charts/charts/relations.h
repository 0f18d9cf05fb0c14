// The relationship chart: how the 1st and 2nd individuals are related, and the naming of
// a relationship from its two generation distances.
#pragma once
#include <string>

namespace charts {

// RELATIONS RUN.
void run_relations_chart();
// The principal record's number for any record of an individual; 0 for 0.
int principal_number(int person);
// Generation 0-6 of an ancestor slot 1-127.
int slot_generation(int slot);
// What A is to B, from A's distance g1 and B's distance g2 (0-6) to the common point and
// A's sex code.
std::string relationship_name(int g1, int g2, char sex);

}  // namespace charts
