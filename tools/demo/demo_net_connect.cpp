/*
 * Holds the connection screens' pictures and texts as two constant tables, each a function-local
 * static built at the first call. Every caller gets a reference to the same vector, which stays
 * valid until the program's static objects are destroyed.
 */
#include "tools/demo/demo_net_connect.h"

const std::vector<DemoMenuShape>& Demo_Net_Connect_Shapes() {
    static const std::vector<DemoMenuShape> shapes = {
        {"mjmmp", 311, 144, 1, "NETWORK"},
        {"mjmedt", 26, 26, 2, "ED"},
        {"mjmdel", 26, 26, 2, "DEL"},
        {"mjdsg", 51, 22, 2, "NET"},
    };
    return shapes;
}

const std::vector<DemoText>& Demo_Net_Connect_Texts() {
    // Nothing here sorts the rows, so a new text must be put in at its number's place: 4720, say,
    // would go between 4718 and 4731.
    static const std::vector<DemoText> texts = {
        {4005, "OK"},
        {4032, "Cancel"},
        {4033, "Delete"},
        {4041, "Edit"},
        {4052, "Add"},
        {4254, "World: other"},
        {4507, "Game name"},
        {4705, "Delete this address?"},
        {4706, "Delete this phone number?"},
        {4711, "IP address"},
        {4715, "Modem"},
        {4716, "IPX"},
        {4717, "TCP/IP"},
        {4718, "Serial cable"},
        {4731, "Join"},
        {4736, "Host"},
        {4742, "Name"},
        {4743, "Phone number"},
        {28118, "Could not open the IPX connection."},
        {28119, "Connecting over IPX..."},
        {28120, "Could not connect through the modem."},
        {28121, "Dialling..."},
        {28122, "Could not connect over the serial cable."},
        {28123, "Connecting over the serial cable..."},
        {28125, "Connecting over TCP/IP..."},
    };
    return texts;
}
