// The interpreter benchmark's programs as Scratch 3 projects, run in the
// reference block VM installed by tools/peer-bench.sh, one program per
// process: prints one line of JSON with the busy time of the run, the blocks
// it executed and the result it left.
//
// usage: node peer-bench.js VM_FOLDER PROGRAM
//   VM_FOLDER: the folder whose node_modules holds the VM;
//   PROGRAM: counter, fibonacci, fizzbuzz, random-sum, join or fib-stack;
//   "node peer-bench.js - PROGRAM" only counts the program's blocks.
//
// A program is written once, as a tree of blocks (below), and from that tree
// both the project's JSON is made and its blocks are counted by walking it as
// a child reads it: every statement block run counts 1, a repeat, a repeat
// until or an if counts 1 each time it decides (a repeat once per pass and
// once to begin, a repeat until once per test), every reporter block
// evaluated counts 1 and so does a call of a custom block (its definition's
// hat does not);
// typed numbers and texts, variable and parameter reads count 0. The same
// count rates our run of the same program, so the two rates compare the
// same work.
'use strict';

// --- The programs, as trees of blocks ------------------------------------
// A reporter or statement is [opcode, ...arguments]; an argument is a
// number or text literal, {v: name} (a variable), {p: name} (a parameter)
// or a reporter. Lists are named by {l: name}.
const v = (name) => ({v: name});
const p = (name) => ({p: name});
const l = (name) => ({l: name});

const programs = {
  // Counts to a million by ones.
  counter: {
    variables: ['result'],
    main: [['set', 'result', 0], ['repeat', 1000000, [['change', 'result', 1]]]],
    result: 'result',
    expected: '1000000',
  },
  // fib(20) by a custom block calling itself twice. The VM's custom blocks
  // are statements and return nothing, so each call that reaches 0 or 1 adds
  // it to the result: the same calls, tests and subtractions as ours, which
  // returns the sum through its reporter instead.
  fibonacci: {
    variables: ['result'],
    procedures: {
      fib: {
        params: ['n'],
        body: [['ifelse', ['lt', p('n'), 2], [['change', 'result', p('n')]], [
          ['do', 'fib', ['sub', p('n'), 1]],
          ['do', 'fib', ['sub', p('n'), 2]]]]],
      },
    },
    main: [['set', 'result', 0], ['do', 'fib', 20]],
    result: 'result',
    expected: '6765',
  },
  // Fizz, Buzz and FizzBuzz for 1 to 100,000 into a list.
  fizzbuzz: {
    variables: ['result', 'i', 'fifteenth', 'last'],
    lists: ['list'],
    main: [
      ['clear', l('list')],
      ['set', 'i', 1],
      ['until', ['gt', v('i'), 100000], [
        ['ifelse', ['eq', ['mod', v('i'), 15], 0], [['append', 'FizzBuzz', l('list')]], [
          ['ifelse', ['eq', ['mod', v('i'), 3], 0], [['append', 'Fizz', l('list')]], [
            ['ifelse', ['eq', ['mod', v('i'), 5], 0], [['append', 'Buzz', l('list')]], [
              ['append', v('i'), l('list')]]]]]]],
        ['change', 'i', 1]]],
      ['set', 'result', ['length', l('list')]],
      ['set', 'fifteenth', ['item', 15, l('list')]],
      ['set', 'last', ['item', 100000, l('list')]],
    ],
    result: 'result',
    expected: '100000',
    also: {fifteenth: 'FizzBuzz', last: 'Buzz'},
  },
  // 10,000 random numbers into a list, then summed back by index.
  'random-sum': {
    variables: ['result', 'check', 'r', 'sum', 'i'],
    lists: ['numbers'],
    main: [
      ['clear', l('numbers')],
      ['set', 'check', 0],
      ['repeat', 10000, [
        ['set', 'r', ['random', 1, 100]],
        ['append', v('r'), l('numbers')],
        ['change', 'check', v('r')]]],
      ['set', 'sum', 0],
      ['set', 'i', 0],
      ['until', ['eq', v('i'), 10000], [
        ['change', 'i', 1],
        ['change', 'sum', ['item', v('i'), l('numbers')]]]],
      ['set', 'result', v('sum')],
    ],
    result: 'result',
    sameAs: 'check',
  },
  // A text of 10,000 letters joined one at a time, then its length.
  join: {
    variables: ['result', 'text'],
    main: [
      ['set', 'text', ''],
      ['repeat', 10000, [['set', 'text', ['join', v('text'), 'a']]]],
      ['set', 'result', ['textlength', v('text')]],
    ],
    result: 'result',
    expected: '10000',
  },
  // fib(20) without recursion: the calls still to make on a list used as a
  // stack, its top the item at its length, popped by deleting that item.
  'fib-stack': {
    variables: ['result', 'n', 'sum'],
    lists: ['stack'],
    main: [
      ['clear', l('stack')],
      ['set', 'sum', 0],
      ['append', 20, l('stack')],
      ['until', ['eq', ['length', l('stack')], 0], [
        ['set', 'n', ['item', ['length', l('stack')], l('stack')]],
        ['delete', ['length', l('stack')], l('stack')],
        ['ifelse', ['lt', v('n'), 2], [['change', 'sum', v('n')]], [
          ['append', ['sub', v('n'), 1], l('stack')],
          ['append', ['sub', v('n'), 2], l('stack')]]]]],
      ['set', 'result', v('sum')],
    ],
    result: 'result',
    expected: '6765',
  },
};

// --- Counting the blocks by running the tree ------------------------------
function count(program) {
  let blocks = 0;
  const globals = Object.fromEntries(program.variables.map((name) => [name, 0]));
  const lists = Object.fromEntries((program.lists || []).map((name) => [name, []]));
  const number = (x) => (typeof x === 'number' ? x : Number(x) || 0);
  function value(x, frame) {
    if (typeof x !== 'object') return x;
    if (!Array.isArray(x)) return x.v !== undefined ? globals[x.v] : frame[x.p];
    ++blocks;
    const a = (i) => value(x[i], frame);
    switch (x[0]) {
      case 'sub': return number(a(1)) - number(a(2));
      case 'mod': { const n = number(a(2)); const r = number(a(1)) % n; return r !== 0 && (r < 0) !== (n < 0) ? r + n : r; }
      case 'lt': return number(a(1)) < number(a(2));
      case 'gt': return number(a(1)) > number(a(2));
      case 'eq': return number(a(1)) === number(a(2));
      case 'random': { const lo = number(a(1)); const hi = number(a(2)); return lo + Math.floor(Math.random() * (hi - lo + 1)); }
      case 'join': return String(a(1)) + String(a(2));
      case 'textlength': return String(a(1)).length;
      case 'length': return lists[x[1].l].length;
      case 'item': return lists[x[2].l][number(a(1)) - 1];
      default: throw new Error('unknown reporter ' + x[0]);
    }
  }
  function run(script, frame) {
    for (const s of script) {
      ++blocks;
      const a = (i) => value(s[i], frame);
      switch (s[0]) {
        case 'set': globals[s[1]] = a(2); break;
        case 'change': globals[s[1]] = number(globals[s[1]]) + number(a(2)); break;
        case 'clear': lists[s[1].l] = []; break;
        case 'append': lists[s[2].l].push(a(1)); break;
        case 'delete': lists[s[2].l].splice(number(a(1)) - 1, 1); break;
        case 'do': {
          const procedure = program.procedures[s[1]];
          const inner = {};
          procedure.params.forEach((name, i) => { inner[name] = value(s[2 + i], frame); });
          run(procedure.body, inner);
          break;
        }
        case 'repeat': {
          for (let n = number(a(1)); n > 0; --n) {
            run(s[2], frame);
            ++blocks;
          }
          break;
        }
        case 'until': {
          while (!a(1)) {
            run(s[2], frame);
            ++blocks;
          }
          break;
        }
        case 'if': case 'ifelse': {
          const branch = a(1) ? s[2] : s[3];
          if (branch) run(branch, frame);
          break;
        }
        default: throw new Error('unknown statement ' + s[0]);
      }
    }
  }
  run(program.main, {});
  return {blocks: blocks + 1 /* the hat */, result: String(globals[program.result])};
}

// --- The tree as a Scratch 3 project -----------------------------------
function project(program) {
  const blocks = {};
  let next = 0;
  const id = (kind) => `${kind}${++next}`;
  const variableIds = Object.fromEntries(program.variables.map((name) => [name, id('var')]));
  const listIds = Object.fromEntries((program.lists || []).map((name) => [name, id('list')]));
  const procedureArgs = {};
  for (const [name, procedure] of Object.entries(program.procedures || {})) {
    procedureArgs[name] = procedure.params.map(() => id('arg'));
  }
  const proccode = (name) => [name, ...program.procedures[name].params.map(() => '%s')].join(' ');

  // An input holding x: a literal, a variable, or a reporter block under parent.
  function input(x, parent, params, kind = 10) {
    if (typeof x !== 'object') return [1, [kind, String(x)]];
    if (x.v !== undefined) return [3, [12, x.v, variableIds[x.v]], [kind, '']];
    if (x.p !== undefined) {
      const reporter = id('param');
      blocks[reporter] = {opcode: 'argument_reporter_string_number', next: null, parent, inputs: {},
        fields: {VALUE: [x.p, null]}, shadow: false, topLevel: false};
      return [3, reporter, [kind, '']];
    }
    return [3, reporter(x, parent, params), [kind, '']];
  }
  const boolean = (x, parent, params) => [2, reporter(x, parent, params)];
  const list = (x) => [x.l, listIds[x.l]];
  const variable = (name) => [name, variableIds[name]];

  function reporter(x, parent, params) {
    const me = id('r');
    const b = {opcode: '', next: null, parent, inputs: {}, fields: {}, shadow: false, topLevel: false};
    blocks[me] = b;
    const two = (opcode, a, c, kind) => {
      b.opcode = opcode;
      b.inputs = {[a]: input(x[1], me, params, kind), [c]: input(x[2], me, params, kind)};
    };
    switch (x[0]) {
      case 'sub': two('operator_subtract', 'NUM1', 'NUM2', 4); break;
      case 'mod': two('operator_mod', 'NUM1', 'NUM2', 4); break;
      case 'lt': two('operator_lt', 'OPERAND1', 'OPERAND2', 10); break;
      case 'gt': two('operator_gt', 'OPERAND1', 'OPERAND2', 10); break;
      case 'eq': two('operator_equals', 'OPERAND1', 'OPERAND2', 10); break;
      case 'random': two('operator_random', 'FROM', 'TO', 4); break;
      case 'join': two('operator_join', 'STRING1', 'STRING2', 10); break;
      case 'textlength': b.opcode = 'operator_length'; b.inputs = {STRING: input(x[1], me, params)}; break;
      case 'length': b.opcode = 'data_lengthoflist'; b.fields = {LIST: list(x[1])}; break;
      case 'item':
        b.opcode = 'data_itemoflist';
        b.inputs = {INDEX: input(x[1], me, params, 7)};
        b.fields = {LIST: list(x[2])};
        break;
      default: throw new Error('unknown reporter ' + x[0]);
    }
    return me;
  }

  // The statements of script chained under parent; answers the first one's id.
  function stack(script, parent, params) {
    let first = null;
    let previous = null;
    for (const s of script) {
      const me = id('s');
      const b = {opcode: '', next: null, parent: previous || parent, inputs: {}, fields: {}, shadow: false,
        topLevel: false};
      blocks[me] = b;
      if (previous) blocks[previous].next = me; else first = me;
      previous = me;
      const substack = (name, body) => { if (body && body.length) b.inputs[name] = [2, stack(body, me, params)]; };
      switch (s[0]) {
        case 'set':
          b.opcode = 'data_setvariableto';
          b.inputs = {VALUE: input(s[2], me, params)};
          b.fields = {VARIABLE: variable(s[1])};
          break;
        case 'change':
          b.opcode = 'data_changevariableby';
          b.inputs = {VALUE: input(s[2], me, params, 4)};
          b.fields = {VARIABLE: variable(s[1])};
          break;
        case 'clear': b.opcode = 'data_deletealloflist'; b.fields = {LIST: list(s[1])}; break;
        case 'append':
          b.opcode = 'data_addtolist';
          b.inputs = {ITEM: input(s[1], me, params)};
          b.fields = {LIST: list(s[2])};
          break;
        case 'delete':
          b.opcode = 'data_deleteoflist';
          b.inputs = {INDEX: input(s[1], me, params, 7)};
          b.fields = {LIST: list(s[2])};
          break;
        case 'do': {
          b.opcode = 'procedures_call';
          const args = procedureArgs[s[1]];
          args.forEach((arg, i) => { b.inputs[arg] = input(s[2 + i], me, params); });
          b.mutation = {tagName: 'mutation', children: [], proccode: proccode(s[1]), argumentids: JSON.stringify(args),
            warp: 'false'};
          break;
        }
        case 'repeat':
          b.opcode = 'control_repeat';
          b.inputs = {TIMES: input(s[1], me, params, 6)};
          substack('SUBSTACK', s[2]);
          break;
        case 'until':
          b.opcode = 'control_repeat_until';
          b.inputs = {CONDITION: boolean(s[1], me, params)};
          substack('SUBSTACK', s[2]);
          break;
        case 'if': case 'ifelse':
          b.opcode = s[0] === 'if' ? 'control_if' : 'control_if_else';
          b.inputs = {CONDITION: boolean(s[1], me, params)};
          substack('SUBSTACK', s[2]);
          substack('SUBSTACK2', s[3]);
          break;
        default: throw new Error('unknown statement ' + s[0]);
      }
    }
    return first;
  }

  const hat = id('hat');
  blocks[hat] = {opcode: 'event_whenflagclicked', next: null, parent: null, inputs: {}, fields: {},
    shadow: false, topLevel: true, x: 0, y: 0};
  const body = stack(program.main, hat, null);
  blocks[hat].next = body;
  for (const [name, procedure] of Object.entries(program.procedures || {})) {
    const definition = id('def');
    const prototype = id('proto');
    const args = procedureArgs[name];
    const inputs = {};
    args.forEach((arg, i) => {
      const shadow = id('argshadow');
      blocks[shadow] = {opcode: 'argument_reporter_string_number', next: null, parent: prototype, inputs: {},
        fields: {VALUE: [procedure.params[i], null]}, shadow: true, topLevel: false};
      inputs[arg] = [1, shadow];
    });
    blocks[prototype] = {opcode: 'procedures_prototype', next: null, parent: definition, inputs, fields: {},
      shadow: true, topLevel: false,
      mutation: {tagName: 'mutation', children: [], proccode: proccode(name), argumentids: JSON.stringify(args),
        argumentnames: JSON.stringify(procedure.params), argumentdefaults: JSON.stringify(args.map(() => '')),
        warp: 'false'}};
    blocks[definition] = {opcode: 'procedures_definition', next: null, parent: null,
      inputs: {custom_block: [1, prototype]}, fields: {}, shadow: false, topLevel: true, x: 400, y: 0};
    blocks[definition].next = stack(procedure.body, definition, procedure.params);
    blocks[blocks[definition].next].parent = definition;
  }

  const stage = {
    isStage: true, name: 'Stage',
    variables: Object.fromEntries(program.variables.map((name) => [variableIds[name], [name, 0]])),
    lists: Object.fromEntries((program.lists || []).map((name) => [listIds[name], [name, []]])),
    broadcasts: {}, blocks: {}, comments: {}, currentCostume: 0,
    costumes: [{name: 'backdrop1', dataFormat: 'svg', assetId: 'cd21514d0531fdffb22204e0ec5ed84a',
      md5ext: 'cd21514d0531fdffb22204e0ec5ed84a.svg', rotationCenterX: 240, rotationCenterY: 180}],
    sounds: [], volume: 100, layerOrder: 0, tempo: 60, videoTransparency: 50, videoState: 'on',
    textToSpeechLanguage: null,
  };
  const sprite = {
    isStage: false, name: 'Sprite1', variables: {}, lists: {}, broadcasts: {}, blocks, comments: {},
    currentCostume: 0,
    costumes: [{name: 'costume1', dataFormat: 'svg', assetId: 'cd21514d0531fdffb22204e0ec5ed84a',
      md5ext: 'cd21514d0531fdffb22204e0ec5ed84a.svg', rotationCenterX: 0, rotationCenterY: 0}],
    sounds: [], volume: 100, layerOrder: 1, visible: true, x: 0, y: 0, size: 100, direction: 90,
    draggable: false, rotationStyle: 'all around',
  };
  return {targets: [stage, sprite], monitors: [], extensions: [],
    meta: {semver: '3.0.0', vm: '0.2.0', agent: 'halcy peer bench'}};
}

// --- Running it in the VM --------------------------------------------------
async function main() {
  const [folder, name] = process.argv.slice(2);
  const program = programs[name];
  if (!program) throw new Error('no program ' + name);
  const counted = count(program);
  if (program.expected !== undefined && counted.result !== program.expected) {
    throw new Error(`the count's own run of ${name} gave ${counted.result}`);
  }
  if (folder === '-') {
    console.log(JSON.stringify({program: name, blocks: counted.blocks}));
    return;
  }
  const VM = require(require.resolve('scratch-vm', {paths: [folder]}));
  const vm = new VM();
  vm.setTurboMode(true);
  await vm.loadProject(JSON.stringify(project(program)));
  vm.start();
  const stopped = new Promise((resolve) => vm.runtime.once('PROJECT_RUN_STOP', resolve));
  const cpuBefore = process.cpuUsage();
  const wallBefore = process.hrtime.bigint();
  vm.greenFlag();
  await stopped;
  const wall = Number(process.hrtime.bigint() - wallBefore) / 1e9;
  const cpu = process.cpuUsage(cpuBefore);
  vm.quit();
  const stage = vm.runtime.getTargetForStage();
  const read = (variable) => {
    const found = Object.values(stage.variables).find((x) => x.name === variable);
    return found ? String(found.value) : '(none)';
  };
  const result = read(program.result);
  let error = '';
  if (program.expected !== undefined && result !== program.expected) error = `result ${result}`;
  for (const [variable, expected] of Object.entries(program.also || {})) {
    if (read(variable) !== expected) error += ` ${variable} ${read(variable)}`;
  }
  if (program.sameAs !== undefined && result !== read(program.sameAs)) error = `sums ${result}, ${read(program.sameAs)}`;
  console.log(JSON.stringify({program: name, blocks: counted.blocks, busy_s: (cpu.user + cpu.system) / 1e6,
    wall_s: wall, error}));
  process.exit(0);
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
