// Records of the users' list.
#include <string>

#include "legacy/layouts/Users.h"
#include "tools/Entities.h"
#include "tools/GenTexts.h"
#include "tools/RecordMakers.h"

namespace gendata {
namespace {

using legacy::layouts::Put;
using legacy::layouts::Users;

// Each user gets a random password of its own: the sample data carries no
// password that would work anywhere else.
std::string Password(Rng& rng) {
    static constexpr char Letters[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string p;
    // sizeof Letters counts the closing zero too, so the minus 1 leaves 57 letters and digits, and
    // Below gives an index from 0 to 56. The length, 5 to 12, is drawn once, before the first
    // letter.
    for (std::int64_t n = rng.Between(5, 12); n > 0; --n) p += Letters[rng.Below(sizeof Letters - 1)];
    return p;
}

std::string UserNote(Rng& rng) {
    const Vocabulary& w = Words();
    std::string note = rng.Pick(w.userNotes);
    // Further notes are joined with spaces until the text reaches the capacity, then the excess is
    // cut off, even in mid-word.
    if (rng.Percent(15)) {  // a note that fills the whole slot
        while (note.size() < Users::POZN.capacity) note += " " + rng.Pick(w.userNotes);
        note.resize(Users::POZN.capacity);
    }
    return note;
}

} // namespace

// Record 0 is the administrator: it takes the fixed name and the first rights entry, and is never
// marked deleted. The fields share one random source, so an added, removed or moved draw changes
// the later fields of the record for the same seed.
void MakeUsersRecord(std::uint8_t* record, const World& world, std::int64_t n) {
    const Vocabulary& w = Words();
    const UserIdentity user = UserOf(world, n);
    Rng rng = RngFor(world.seed, Stream::UserDetails, static_cast<std::uint64_t>(n));
    const Town& town = rng.Pick(w.towns);

    Put(record, Users::USERID, user.id);
    Put(record, Users::ADR1, n == 0 ? w.adminName : user.firstName + " " + user.surname);
    Put(record, Users::ADR2, rng.Pick(w.streets) + " " + std::to_string(rng.Between(1, 99)));
    Put(record, Users::ADR3, town.postCode + " " + town.name);
    const bool mobile = rng.Percent(30);
    // A mobile number skips the second draw and gets no extension; of the other 70%, 40% get one,
    // about 28% of records.
    const std::string extension = !mobile && rng.Percent(40) ? ", kl. " + std::to_string(rng.Between(10, 99)) : "";
    Put(record, Users::TEL, Phone(rng, mobile) + extension);
    Put(record, Users::FAX, rng.Percent(40) ? Phone(rng, false) : std::string());
    Put(record, Users::PASSWD, rng.Percent(10) ? std::string() : Password(rng));
    Put(record, Users::RIGHTS, n == 0 ? w.rights.front() : rng.Pick(w.rights));
    Put(record, Users::Banka, rng.Percent(70) ? rng.Pick(w.banks) : std::string());
    Put(record, Users::CU, rng.Percent(70) ? BankAccount(rng) : std::string());
    Put(record, Users::POZN, UserNote(rng));
    Put(record, Users::Deleted, n == 0 ? std::uint8_t{0} : DeletedFlag(rng, 12));
}

} // namespace gendata
