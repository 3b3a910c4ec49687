// A small library of block definitions as include files hold them: listeners,
// actions with values, a loop, an if-else, a reporter, an argument order, a
// variadic action, a select value and a variable. Shared by the block tests
// and the fuzz target of the program readers.
#pragma once

namespace blocktest {

// One JSON array in which an entry pairs its attributes with the parts of its header line, listed
// in reading order; the variable entry has a label and no parts. CharacterTest parses the whole
// text at once, so it must stay valid JSON, and the raw string ends at the first closing bracket
// followed by a quote. @goto lists x before y but orders its arguments 1, 0; since both default to
// 0, a mix-up shows only in programs that give two different values. The default of @pick is the
// option's name, Blue, and not its value, 2. ~onHitStay covers an empty part list.
inline const char* kLibrary = R"([
{"attributes":{"blockType":"defineListener","definitionId":"~onStart","group":"Message"},
 "input":[{"type":"inLabel","value":"when started"}]},
{"attributes":{"blockType":"defineListener","definitionId":"~onMessage","group":"Message"},
 "input":[{"type":"inLabel","value":"when I receive"},{"type":"inValue","value":"m","picker":"message","default":"go"}]},
{"attributes":{"blockType":"defineListener","definitionId":"~onKeyPressed","group":"Message"},
 "input":[{"type":"inLabel","value":"when key"},{"type":"inValue","value":"k","picker":"key","default":"a"}]},
{"attributes":{"blockType":"defineListener","definitionId":"~onHitStay","group":"Message"},"input":[]},
{"attributes":{"blockType":"defineAction","definitionId":"@forward","group":"Motion"},
 "input":[{"type":"inLabel","value":"move"},{"type":"inValue","value":"steps","picker":"number","default":"10"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@say","group":"Character"},
 "input":[{"type":"inLabel","value":"say"},{"type":"inValue","value":"text","picker":"text","default":"Hi"}]},
{"attributes":{"blockType":"defineLoop","definitionId":"@forever","group":"Flow"},"input":[{"type":"inLabel","value":"forever"}]},
{"attributes":{"blockType":"defineIfElse","definitionId":"@if","group":"Flow"},
 "input":[{"type":"inLabel","value":"if"},{"type":"inValue","value":"c","default":"1"},{"type":"inLabelElse","value":"else"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@add","group":"Operator"},
 "input":[{"type":"inValue","value":"a","default":"1"},{"type":"inLabel","value":"+"},{"type":"inValue","value":"b","default":"2"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@goto","group":"Motion","argumentOrder":["1","0"]},
 "input":[{"type":"inLabel","value":"go to"},{"type":"inValue","value":"x","default":"0"},{"type":"inValue","value":"y","default":"0"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@stopProcessor","group":"Flow"},
 "input":[{"type":"inLabel","value":"stop"},{"type":"inValue","value":"which","default":"this"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@print","group":"Pen"},
 "input":[{"type":"inLabel","value":"print"},{"type":"addValue","value":""}]},
{"attributes":{"blockType":"defineAction","definitionId":"@pick","group":"Motion"},
 "input":[{"type":"inLabel","value":"pick"},{"type":"inValue","value":"v","picker":"select","options":{"Red":"1","Blue":"2"},"default":"Blue"}]},
{"attributes":{"blockType":"defineVariable","definitionId":"$score","label":"Score","persistent":"1"}}
])";

}  // namespace blocktest
