/*
 * Holds the login screens' labels and refusal messages in one table, built on the first call and
 * then shared by reference.
 */
#include "tools/demo/demo_login_texts.h"

// Rows stay in ascending number order. 28185 ends in a comma because 28186 continues its sentence,
// so edit the two together.
const std::vector<DemoText>& Demo_Login_Texts() {
    static const std::vector<DemoText> texts = {
        {4000, "Create the account"},
        {4603, "User ID"},
        {4604, "New user ID"},
        {4620, "Save password"},
        {4621, "Password again"},
        {4651, "E-mail"},
        // Why a login or a new account was refused.
        {28083, "No such user ID"},
        {28084, "Wrong password"},
        {28085, "The service does not answer"},
        {28086, "This user ID is logged in"},
        {28087, "This user ID is taken"},
        {28185, "3 to 15 letters for the ID,"},
        {28186, "up to 10 for the password"},
        {28187, "This user ID cannot be used"},
        {28250, "This account is closed"},
        {28251, "Make a new account"},
    };
    return texts;
}
