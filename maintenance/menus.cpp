// The maintenance programs' menu table, in the charts program's menu bar.
#include "maintenance/menus.h"

#include "charts/shell/menu.h"

namespace maintenance {
namespace {

// Every description fits the 60 columns of the description line.
constexpr charts::MenuRow kTable[] = {
    {"CHARTS", "Pedigree, Descendants, Ancestors, Family, Relations Charts"},
    {"MAINTENANCE", "Create and Maintain the Kinroll Data Base"},
    {"REORG", "Put the Data Base back in Sequence"},
    {"INFO", "Facts about the Data Base and this Program"},
    {"PC-DOS", "Exit Maintenance - Return to Disk Operating System"},
    {"/", "/"},
    {"ADD", "Add New Names/Relationships to Data Base"},
    {"CHANGE", "Change existing Names/Relationships in Data Base"},
    {"DELETE", "Delete existing Names/Relationships in Data Base"},
    {"/", "/"},
    {"NAME", "Add Individual"},
    {"SPOUSE", "Add Spouse Relationship to Individual"},
    {"PARENTS", "Add Parent Relationship to Individual"},
    {"/", "/"},
    {"INDIVIDUAL-ID", "Identify Individual for Marriage Relationship"},
    {"SPOUSE-ID", "Identify Spouse of Individual"},
    {"JOIN", "Establish Marriage Relationship"},
    {"/", "/"},
    {"CHILD-ID", "Identify Child for Child/Parent Relationship"},
    {"PARENTS-ID", "Identify Parents for Child/Parent Relationship"},
    {"JOIN", "Establish Child/Parent Relationship"},
    {"/", "/"},
    {"NAME", "Change the Name of an Individual"},
    {"PARENTS", "Change Parent Relationship of Individual"},
    {"MARRIAGE-INFO", "Change Marriage Date/Place of Individual"},
    {"/", "/"},
    {"NAME", "Delete Individual from Data Base"},
    {"SPOUSE", "Delete Spouse Relationship of Individual"},
    {"PARENTS", "Delete Parent Relationship of Individual"},
    {"/", "/"},
    {"NO", "Do Not Delete the Individual"},
    {"YES", "Delete the Individual from the Data Base"},
    {"/", "/"},
    {"NO", "Do Not Delete the Marriage"},
    {"YES", "Delete the Marriage from the Data Base"},
    {"/", "/"},
    {"NO", "Do Not Delete the Parents"},
    {"YES", "Delete the Link to the Parents from the Data Base"},
    {"/", "/"},
    {"CHARTS", "Pedigree, Descendants, Ancestors, Family, Relations Charts"},
    {"MAINTENANCE", "Create and Maintain the Kinroll Data Base"},
    {"PC-DOS", "Exit Reorganization - Return to Disk Operating System"},
    {"/", "/"},
    {"NO", "Leave the Data Base as it is"},
    {"YES", "Reorganize the Data Base now"},
    {"/", "/"},
    {"//", "//"},
};

}  // namespace

// Hands the whole menu table to the charts program's menu bar. The table is flat: a "/" row closes
// a menu and "//" ends the table, so a menu is known by its place among the blocks and a choice by
// its place in its block, both counted from 1. The enums in menus.h rest on that order: ADD,
// CHANGE and DELETE form the second block, hence kMaintenanceMenu = 2, and INFO is the fourth row
// of the first, hence kInfo = 4. Adding, removing or moving a row or block means changing the
// enums with it, and keywords such as NAME or JOIN occur in several menus.
void load_maintenance_menus() { charts::load_menu_table(kTable); }

}  // namespace maintenance
