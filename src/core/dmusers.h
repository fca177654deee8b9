#pragma once

#include "core/users.h"
#include "data/datamodule.h"

#include <memory>

namespace varelo {

class TEnhTable;

// The users (FUSERS, by login name) and the rights of the current user
// (FRIGHTS, its detail, with the task's name in "RightName"), both open, with
// the rules of TUsers on every users table the module hands out. Rights
// change for supervisors only and never without a task. A supervisor's own
// row can be held in edit (Self) while the users are worked on, so that no
// one else changes it meanwhile.
class TDmUsers : public TDataModule {
    Q_OBJECT
public:
    TDmUsers(TEnhDatabase* db, TContextSource context);

    TEnhTable* Users() const { return m_users; }
    TEnhTable* Rights() const { return m_rights; }
    TUsers& Rules() { return m_rules; }

    // A users table of its own, under the rules, on one row: a new user
    // (not a supervisor) being inserted, or the user with that id in edit.
    std::unique_ptr<TEnhTable> NewUserView();
    std::unique_ptr<TEnhTable> UserView(int id);

    // The user's own row: open (and in edit when found) while held.
    TEnhTable* Self() const { return m_self; }
    bool HoldsSelf() const;
    void HoldSelf(int userId);
    void ReleaseSelf();

private:
    TUsers m_rules;
    TEnhTable* m_users;
    TEnhTable* m_rights;
    TEnhTable* m_self;
};

} // namespace varelo
