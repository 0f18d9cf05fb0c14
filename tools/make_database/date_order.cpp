// The order of the dates: lifetimes against births of children and against marriages.
#include "tools/make_database/date_order.h"

#include <string>
#include <string_view>

#include "tools/make_database/dates.h"

namespace make_database {
namespace {

// Anyone younger than this at the birth of a child or at a marriage is taken for a slip of
// the pen in the source.
constexpr int min_parent_age = 14;

void check_parent_dates(const DataBase& db, int n, int parent, std::string_view role, Problems& problems)
{
    const Person& p = db.person(n);
    const auto born = date_key(p.birth_date);
    if (parent == 0 || !born) {
        return;
    }
    const Person& q = db.person(parent);
    const auto parent_born = date_key(q.birth_date);
    const auto parent_died = date_key(q.death_date);
    if (parent_born && *born - *parent_born < min_parent_age * 10000) {
        problems.add(p.line_of(role), "person " + std::to_string(n) + " is born less than "
                + std::to_string(min_parent_age) + " years after " + std::string(role) + " "
                + std::to_string(parent));
    }
    // A father may die before the birth; a child cannot be born a year after that.
    const int grace = role == "father" ? 10000 : 0;
    if (parent_died && *born > *parent_died + grace) {
        problems.add(p.line_of(role), "person " + std::to_string(n) + " is born after the death of "
                + std::string(role) + " " + std::to_string(parent));
    }
}

void check_lifetime(const DataBase& db, int n, Problems& problems)
{
    const Person& p = db.person(n);
    if (p.principal > 0) {
        return; // its dates are the principal record's
    }
    const auto born = date_key(p.birth_date);
    const auto died = date_key(p.death_date);
    if (born && died && *died < *born) {
        problems.add(p.line_of("died"), "person " + std::to_string(n) + " dies before being born");
    }
    check_parent_dates(db, n, p.father, "father", problems);
    check_parent_dates(db, n, p.mother, "mother", problems);
}

void check_marriage_date(const DataBase& db, int n, Problems& problems)
{
    const Person& p = db.person(n);
    const auto married = date_key(p.marriage_date);
    // Both records of a couple hold the marriage; it is checked from the lower one.
    if (!married || (p.spouse != 0 && p.spouse < n)) {
        return;
    }
    const std::string which = p.spouse == 0 ? "the marriage of record " + std::to_string(n)
                                            : "the marriage of records " + std::to_string(n)
            + " and " + std::to_string(p.spouse);
    for (int who : { n, p.spouse }) {
        if (who == 0) {
            continue;
        }
        const Person& q = db.person(db.principal_of(who));
        const auto born = date_key(q.birth_date);
        const auto died = date_key(q.death_date);
        if (born && *married - *born < min_parent_age * 10000) {
            problems.add(p.line_of("married"), which + " is dated before person "
                    + std::to_string(who) + " is " + std::to_string(min_parent_age) + " years old");
        }
        if (died && *married > *died) {
            problems.add(p.line_of("married"), which + " is dated after the death of person "
                    + std::to_string(who));
        }
    }
    if (p.principal > 0) {
        const auto earlier = date_key(db.person(n - 1).marriage_date);
        if (earlier && *married < *earlier) {
            problems.add(p.line_of("married"), "marriage " + std::to_string(p.sequence)
                    + " of person " + std::to_string(p.principal) + " is dated before the one before it");
        }
    }
}

} // namespace

void check_date_order(const DataBase& db, Problems& problems)
{
    for (int n = 1; n <= db.count(); ++n) {
        check_lifetime(db, n, problems);
    }
    for (int n = 1; n <= db.count(); ++n) {
        check_marriage_date(db, n, problems);
    }
}

} // namespace make_database
