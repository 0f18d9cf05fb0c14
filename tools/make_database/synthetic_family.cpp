// A synthetic family grown from founder couples: children, marriages (some persons marry two
// or three times), dates from the 1600s to 1975, places and note pads, all drawn from one
// fixed sequence of pseudo-random numbers.
#include "tools/make_database/synthetic_family.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "tools/make_database/dates.h"
#include "editing/record_codec.h"
#include "tools/make_database/random.h"
#include "tools/make_database/source_text.h"

namespace make_database {
namespace {

// Fills the data base with made-up families until it holds the wanted number of records. build
// founds a couple whenever none is waiting, otherwise takes a waiting couple and gives it
// children; marrying those children puts new couples in the queue. Parents and spouses are linked
// by record number, counted from 1, so the data base must be empty at the start. Deaths are
// settled and notes added once the last record is in. Every draw comes from one generator, so
// adding, dropping or reordering a draw can change whatever is drawn after it.
class SyntheticFamily {
public:
    SyntheticFamily(DataBase& db, int size) : db_(db), size_(size), random_(19860225U)
    {
        // The places must be in before the first random_place, which draws from the length of this
        // list. Persons refer to a place by its position from 1, so reordering the list gives them
        // other places.
        for (const char* place : { "Västerås, Sweden", "Uppsala, Sweden", "Örebro, Sweden",
                 "Göteborg, Sweden", "Ängelholm, Sweden", "Åbo, Finland", "Zürich, Switzerland",
                 "Montréal, Québec", "Québec, Québec", "Lindström, Minn.", "Chisago City, Minn.",
                 "Minneapolis, Minn.", "St. Paul, Minn.", "Duluth, Minn.", "Chicago, Illinois",
                 "Rockford, Illinois", "Jamestown, N.Y.", "Brooklyn, N.Y.", "Seattle, Wash.",
                 "San Antonio, Texas" }) {
            db_.places.push_back(cp437_literal(place));
        }
        for (const char* name : { "Anders", "Nils", "Olof", "Per", "Lars", "Jonas", "Erik", "Johan",
                 "Gustaf", "Carl", "Axel", "Sven", "Oskar", "Wilhelm", "Jöns", "François", "Émile",
                 "René", "Friedrich", "Jürgen", "Gunnar", "Lennart", "Eino", "Örjan", "Håkan",
                 "Björn", "Mattias", "Josué", "Iñigo", "Robert" }) {
            male_names_.push_back(cp437_literal(name));
        }
        for (const char* name : { "Brita", "Karin", "Maria", "Elin", "Greta", "Märta", "Anna",
                 "Kajsa", "Lovisa", "Sophie", "Hanna", "Selma", "Ida", "Hulda", "Frida", "Hélène",
                 "Louise", "Margarethe", "Ingrid", "Aino", "Åsa", "Agnès", "Françoise", "Mönika",
                 "Céline", "Carmen", "Rut", "Stina", "Emma", "Ulrika" }) {
            female_names_.push_back(cp437_literal(name));
        }
        for (const char* name : { "Sjöberg", "Ekström", "Lindqvist", "Nyström", "Åberg", "Holm",
                 "Berglund", "Béranger", "Côté", "Müller", "Brändli", "Mäkinen", "Dahl", "Strand",
                 "Lund", "Hedberg", "Köhler", "Núñez", "Halvorsen", "Kowalski", "Ström", "Fält",
                 "Östlund", "Lefèvre", "Garçon", "Söderholm", "Wahlgren", "Ångström" }) {
            surnames_.push_back(cp437_literal(name));
        }
    }

    void build()
    {
        while (db_.count() < size_) {
            if (couples_.empty()) {
                found_family();
                continue;
            }
            // Taking now the oldest couple, now the newest, gives wide families and long
            // lines of descent both, so every chart has deep and broad cases to draw.
            Couple couple = couples_.front();
            if (random_.chance(50)) {
                couple = couples_.back();
                couples_.pop_back();
            } else {
                couples_.pop_front();
            }
            // With little room left this may add nobody. The couple has already left the queue, so
            // the loop still moves on, and found_family fills what remains once the queue is
            // empty.
            raise_children(couple);
        }
        settle_deaths();
        add_notes();
    }

private:
    // Both numbers may be those of a further marriage's record, so a child points to the record of
    // the very marriage it comes from.
    struct Couple {
        int husband;
        int wife;
        int year; // of the marriage
    };
    // A record still without its spouse, and the year in which it is to marry.
    struct Pending {
        int record;
        int year;
    };

    DataBase& db_;
    int size_;
    Random random_;
    std::vector<std::string> male_names_;
    std::vector<std::string> female_names_;
    std::vector<std::string> surnames_;
    // Grows in step with db_.persons, one entry for each record, further marriages included; a
    // record added without its entry would give later children the wrong surname.
    std::vector<std::string> surname_of_; // by person number - 1
    // Couples still to have children. marry adds at the back, so the front is the one waiting
    // longest.
    std::deque<Couple> couples_;
    int families_ = 0;

    // Records, not people, are counted: a further marriage's record takes up room as well.
    int room() const { return size_ - db_.count(); }

    template <typename T> const T& pick(const std::vector<T>& list)
    {
        return list[static_cast<std::size_t>(random_.below(static_cast<int>(list.size())))];
    }

    std::string random_date(int year)
    {
        const int month = 1 + random_.below(12);
        return make_date(1 + random_.below(days_in_month(month, year)), month, year);
    }

    // The number counts from 1, because 0 stands for no place recorded.
    int random_place(int percent_recorded)
    {
        return random_.chance(percent_recorded) ? 1 + random_.below(static_cast<int>(db_.places.size())) : 0;
    }

    int add_person(int sex, const std::string& surname, int birth_year)
    {
        Person p;
        p.sex = sex;
        p.name = pick(sex == 1 ? male_names_ : female_names_) + " " + surname;
        if (!random_.chance(8)) {
            p.birth_date = random_date(birth_year);
        }
        p.birth_place = random_place(85);
        // Death years are settled at the end, once all children are known; keep the plan here.
        const int death_year = birth_year + 35 + random_.below(55);
        // A birth in 1900 plans a death between 1935 and 1989. A plan after 1985 leaves the death
        // empty, and the draw for an unrecorded death is then not made at all.
        if (death_year <= 1985 && !random_.chance(6)) {
            p.death_date = random_date(death_year);
            p.death_place = random_place(80);
        }
        db_.persons.push_back(p);
        // raise_children passes a surname that lies in this very vector. push_back copes with
        // that, but the reference may dangle once the vector has grown, so it must not be read
        // after this line.
        surname_of_.push_back(surname);
        return db_.count();
    }

    // The two must be of different sex, since the sex of a alone decides who is the husband. Date
    // and place are drawn once and written to both records, so the two always agree.
    void marry(int a, int b, int year)
    {
        Person& p = db_.person(a);
        Person& q = db_.person(b);
        p.spouse = b;
        q.spouse = a;
        if (!random_.chance(10)) {
            p.marriage_date = q.marriage_date = random_date(year);
        }
        p.marriage_place = q.marriage_place = random_place(75);
        const int husband = p.sex == 1 ? a : b;
        // The year is kept even when no date was recorded, because the children's birth years are
        // counted from it.
        couples_.push_back({ husband, husband == a ? b : a, year });
    }

    void found_family()
    {
        // Founders start between 1620 and 1819 in scattered order: 1620, 1657, 1694, and for the
        // seventh family 222 % 200 = 22, so 1642.
        const int year = 1620 + (families_ * 37) % 200;
        ++families_;
        const std::string surname = pick(surnames_);
        // One free record cannot hold a couple, so a single person takes it and the size is met
        // exactly.
        if (room() < 2) {
            add_person(1 + random_.below(2), surname, year);
            return;
        }
        const int husband = add_person(1, surname, year);
        // Drawn one after the other, not both in one argument list, where the compiler would
        // choose their order and so the data base.
        const int wife_born = year + random_.below(5);
        const std::string wife_surname = pick(surnames_);
        const int wife = add_person(2, wife_surname, wife_born);
        marry(husband, wife, year + 20 + random_.below(8));
    }

    // The record of a further marriage follows the principal record at once; the spouses are
    // added when all children of the couple are in, so each child's records stay together.
    void raise_children(const Couple& couple)
    {
        const int children = 1 + random_.below(5);
        std::vector<Pending> to_marry;
        int spouses_owed = 0;
        for (int k = 0; k < children; ++k) {
            // Siblings never share a birth year: after a marriage in 1700 the first is born in
            // 1701 or 1702, the second in 1703 or 1704.
            const int birth_year = couple.year + 1 + 2 * k + random_.below(2);
            if (birth_year > 1975) {
                break;
            }
            const bool marries = birth_year < 1960 && random_.chance(75);
            const int further = marries && random_.chance(10) ? (random_.chance(20) ? 2 : 1) : 0;
            // The child, the first spouse, and for each further marriage one more record and one
            // more spouse: a child marrying twice costs 4.
            const int cost = 1 + (marries ? 1 : 0) + 2 * further;
            // Spouses are added only after the last child, so those already promised are taken off
            // the room; otherwise marry_children could go beyond the wanted size.
            if (room() - spouses_owed < cost) {
                break;
            }
            const int sex = 1 + random_.below(2);
            const int child = add_person(sex, surname_of_[static_cast<std::size_t>(couple.husband - 1)], birth_year);
            Person& c = db_.person(child);
            c.father = couple.husband;
            c.mother = couple.wife;
            if (!marries) {
                continue;
            }
            int year = birth_year + 20 + random_.below(8);
            to_marry.push_back({ child, year });
            ++spouses_owed;
            for (int m = 1; m <= further; ++m) {
                // Copied after the parents are set, so the further record carries them too. The
                // marriage fields are still empty at this point and are filled by marry.
                Person again = db_.person(child);
                again.sequence = 1 + m;
                again.principal = child;
                db_.persons.push_back(again);
                surname_of_.push_back(surname_of_.back());
                // At least 12 years separate two marriages, while a couple's last child comes at
                // most 1 + 2 * 4 + 1 = 10 years after the wedding. The earlier spouse, who dies
                // the year before the next marriage, thus lives to see every child born.
                year += 12 + random_.below(6);
                to_marry.push_back({ db_.count(), year });
                ++spouses_owed;
            }
        }
        marry_children(couple, to_marry);
    }

    void marry_children(const Couple& couple, const std::vector<Pending>& to_marry)
    {
        for (const Pending& pending : to_marry) {
            const int partner_sex = db_.person(pending.record).sex == 1 ? 2 : 1;
            const bool further = db_.person(pending.record).principal > 0;
            // The partner is 20 to 25 at the wedding, but born no earlier than the year after the
            // parents' marriage: for parents married in 1700 and a wedding in 1721, a draw of 3
            // gives 1698, raised to 1701.
            const int year = std::max(couple.year + 1, pending.year - 20 - random_.below(6));
            const int spouse = add_person(partner_sex, pick(surnames_), year);
            marry(pending.record, spouse, pending.year);
            // A person's records stand side by side and are married in that order, so the record
            // before this one is the previous marriage and already has its spouse.
            if (further) {
                // The earlier spouse died before the further marriage.
                const int earlier = db_.person(pending.record - 1).spouse;
                if (earlier > 0) {
                    Person& e = db_.person(earlier);
                    e.death_date = random_date(pending.year - 1);
                }
            }
        }
    }

    // Everyone outlives their marriages, mothers their children's births, fathers all but the
    // last year before them; a death after 1985 would lie in the future of the data base.
    void settle_deaths()
    {
        const std::vector<int> latest = latest_events();
        for (int n = 1; n <= db_.count(); ++n) {
            Person& p = db_.person(n);
            if (p.principal > 0 || p.death_date.empty()) {
                continue;
            }
            const int must_outlive = latest[static_cast<std::size_t>(n)];
            // A death on the day of the event is moved too. With a latest event of 17450312 the
            // new year lies between 1746 and 1760, later than the event whatever day is drawn.
            if (*date_key(p.death_date) <= must_outlive) {
                const int year = must_outlive / 10000 + 1 + random_.below(15);
                if (year > 1985) {
                    p.death_date.clear();
                    p.death_place = 0;
                } else {
                    p.death_date = random_date(year);
                }
            }
        }
        // Further records were copied before the deaths were settled, so they take over the
        // principal's result, even an empty one.
        for (int n = 1; n <= db_.count(); ++n) {
            Person& p = db_.person(n);
            if (p.principal > 0) {
                p.death_date = db_.person(p.principal).death_date;
                p.death_place = db_.person(p.principal).death_place;
            }
        }
    }

    // By principal record number, as YYYYMMDD: the latest of the person's own birth, the
    // marriages and the births of the children, which the person must outlive.
    std::vector<int> latest_events() const
    {
        std::vector<int> latest(static_cast<std::size_t>(db_.count() + 1), 0);
        const auto note_event = [&](int number, const std::string& date) {
            if (number > 0 && !date.empty()) {
                // Events of a further marriage count for the principal, the one record whose death
                // is settled; slot 0 stays unused.
                auto& slot = latest[static_cast<std::size_t>(db_.principal_of(number))];
                slot = std::max(slot, *date_key(date));
            }
        };
        for (int n = 1; n <= db_.count(); ++n) {
            const Person& p = db_.person(n);
            note_event(p.father, p.birth_date);
            note_event(p.mother, p.birth_date);
            note_event(n, p.marriage_date);
            note_event(n, p.birth_date);
        }
        return latest;
    }

    void add_notes()
    {
        static constexpr std::array<std::string_view, 8> lines = {
            "Farmer and churchwarden of the parish for many years.",
            "Emigrated with the whole household; the crossing took seven weeks.",
            "Learned the trade of a blacksmith from an uncle.",
            "Served as a soldier before settling down on the family farm.",
            "Kept the parish school in the winter months.",
            "Letters of this person are kept in the family Bible.",
            "Buried beside the parents in the old churchyard.",
            "Remembered for a fine singing voice and a long memory.",
        };
        for (Person& p : db_.persons) {
            // Notes go on the principal record alone, so a person who married again does not show
            // them twice.
            if (p.principal > 0 || !random_.chance(15)) {
                continue;
            }
            const int count = 1 + random_.below(static_cast<int>(editing::kMaxNoteLines));
            for (int k = 0; k < count; ++k) {
                p.notes.emplace_back(lines[static_cast<std::size_t>(random_.below(static_cast<int>(lines.size())))]);
            }
        }
    }
};

} // namespace

void grow_synthetic_family(DataBase& db, int size)
{
    SyntheticFamily(db, size).build();
}

} // namespace make_database
