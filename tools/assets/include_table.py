"""The one table of the palette's block definitions, from which both include
files are written: every block a lesson level can offer, with its English and
Japanese header, its input slots (picker, default, options) and, for blocks
that are not built-ins, the library function's body as block JSON.

A header is a text in which "{name}" stands for the input slot of that name;
the rest becomes labels. The slots' call order is the order of `slots`; when a
language shows them in another order, the writer adds the argument order that
puts them back. A Japanese header is written in simple kana for children.

Kinds: action, function, listener, loop, for, while, until, sync, if, ifelse,
variable (the name is the prefixed variable name), new.
"""

from collections import namedtuple

Slot = namedtuple("Slot", "picker en ja options")
Slot.__new__.__defaults__ = ("", "", None)

Def = namedtuple("Def", "name kind group en ja slots body else_en else_ja")
Def.__new__.__defaults__ = ((), None, None, None)


def num(default):
    return Slot("number", default, default)


def text(en, ja):
    return Slot("text", en, ja)


def pick(picker, default=""):
    return Slot(picker, default, default)


def choice(options, default):
    """A select slot; options are (value, English label, Japanese label).
    The slot shows the chosen value, the chooser lists the labels."""
    labels = {value: (en, ja) for value, en, ja in options}
    return Slot("select", labels[default][0], labels[default][1], options)


def numbered(names):
    """Options of sample folders named "NN-name", whose number alone is
    enough for the synthesizer: short values a palette block can show."""
    return [(str(int(value[:2])), en, ja) for value, en, ja in names]


def call(name, *args):
    return {"call": name, "callArgs": list(args)}


INSTRUMENTS = [("01-piano", "piano", "ピアノ"), ("02-organ", "organ", "オルガン"),
               ("03-guitar", "guitar", "ギター"), ("04-electric-guitar", "e-guitar", "エレキギター"),
               ("05-bass", "bass", "ベース"), ("06-cello", "cello", "チェロ"),
               ("07-trombone", "trombone", "トロンボーン")]

DRUMS = [("01-snare", "snare", "スネア"), ("02-bass-drum", "bass drum", "バスドラム"),
         ("03-side-stick", "side stick", "サイドスティック"), ("04-crash-cymbal", "cymbal", "シンバル"),
         ("05-open-hi-hat", "open hi-hat", "オープンハイハット"),
         ("06-closed-hi-hat", "closed hi-hat", "クローズハイハット"),
         ("07-tambourine", "tambourine", "タンバリン"), ("08-hand-clap", "hand clap", "てびょうし"),
         ("09-claves", "claves", "クラベス"), ("10-wood-block", "wood block", "ウッドブロック"),
         ("11-cowbell", "cowbell", "カウベル"), ("12-triangle", "triangle", "トライアングル"),
         ("13-bongo", "bongo", "ボンゴ"), ("14-conga", "conga", "コンガ"), ("15-cabasa", "cabasa", "カバサ"),
         ("16-guiro", "guiro", "ギロ"), ("17-vibraslap", "vibraslap", "ビブラスラップ"),
         ("18-cuica", "cuica", "クイーカ"), ("19-taiko-don", "taiko don", "たいこ ドン"),
         ("20-taiko-ka", "taiko ka", "たいこ カッ")]

DATE_FIELDS = [("y", "year", "ねん"), ("m", "month", "つき"), ("d", "day", "ひ"), ("w", "weekday", "ようび"),
               ("H", "hour", "じ"), ("M", "minute", "ふん"), ("S", "second", "びょう")]

STOP_WHICH = [("all", "all", "ぜんぶ"), ("this", "this script", "この スクリプト"),
              ("other", "other scripts", "ほかの スクリプト")]

ALIGNMENTS = [("left", "left", "ひだり"), ("center", "center", "まんなか"), ("right", "right", "みぎ")]

ANCHORS = [("middle", "middle", "まんなか"), ("bottom_left", "bottom left", "ひだりした"),
           ("top_left", "top left", "ひだりうえ"), ("bottom_right", "bottom right", "みぎした"),
           ("top_right", "top right", "みぎうえ"), ("middle_right", "right", "みぎ"),
           ("middle_left", "left", "ひだり"), ("middle_top", "top", "うえ"), ("middle_bottom", "bottom", "した")]

SORT_ORDERS = [("asc", "up", "ちいさい じゅん"), ("desc", "down", "おおきい じゅん")]

NEXT = call  # readability in bodies below


def setting(variable, value):
    return call("@setVariable", variable, value)


DEFINITIONS = [
    # Events.
    Def("~onStart", "listener", "Message", "when started", "スタートしたとき"),
    Def("~onTap", "listener", "Message", "when tapped", "タップしたとき"),
    Def("~onTapStage", "listener", "Message", "when stage tapped", "ステージを タップしたとき"),
    Def("~onTapSomewhere", "listener", "Message", "when screen touched", "どこかを さわったとき"),
    Def("~onClone", "listener", "Message", "when cloned", "ふえたとき"),
    Def("~onHitEnter", "listener", "Message", "when hit", "ぶつかったとき"),
    Def("~onMessage", "listener", "Message", "when I get {m}", "{m} を もらったとき",
        (("m", text("go", "ゴー")),)),
    Def("~onLoad", "listener", "Message", "when loaded", "よみこんだとき"),
    Def("~onTapEnter", "listener", "Message", "when touched", "さわったとき"),
    Def("~onTapStageExit", "listener", "Message", "when stage released", "ステージから はなしたとき"),
    Def("~onTapSomewhereExit", "listener", "Message", "when screen released", "どこかで はなしたとき"),
    Def("~onKeyPressed", "listener", "Message", "when key {k} down", "{k} を おしたとき",
        (("k", pick("key", "@keycode:Any")),)),
    Def("~onKeyReleased", "listener", "Message", "when key {k} up", "{k} を はなしたとき",
        (("k", pick("key", "@keycode:Any")),)),
    Def("~onHitStay", "listener", "Message", "while touching", "ぶつかっている あいだ"),
    Def("~onHitExit", "listener", "Message", "when parted", "はなれたとき"),
    Def("~onStop", "listener", "Message", "when stopped", "ストップしたとき"),
    Def("~onDrag", "listener", "Message", "when dragged", "ドラッグしたとき"),
    Def("@sendMessage", "action", "Message", "send {m}{more}", "{m} を おくる{more}",
        (("m", text("go", "ゴー")), ("more", pick("add")))),
    Def("@sendMessage2", "action", "Message", "tell {t} {m}{more}", "{t} へ {m} を おくる{more}",
        (("t", pick("character")), ("m", text("go", "ゴー")), ("more", pick("add")))),
    Def("@sendMessageAndWait", "action", "Message", "send {m} & wait{more}", "{m} を おくって まつ{more}",
        (("m", text("go", "ゴー")), ("more", pick("add")))),
    Def("@sendMessage2AndWait", "action", "Message", "tell {t} {m} & wait{more}",
        "{t} {m} おくって まつ{more}",
        (("t", pick("character")), ("m", text("go", "ゴー")), ("more", pick("add")))),

    # Control.
    Def("~for", "for", "Flow", "repeat {n} times", "{n} かい くりかえす", (("n", num("10")),)),
    Def("~loop", "loop", "Flow", "forever", "ずっと くりかえす"),
    Def("~if", "if", "Flow", "if {c}", "もし {c} なら", (("c", pick("number")),)),
    Def("~ifElse", "ifelse", "Flow", "if {c}", "もし {c} なら", (("c", pick("number")),),
        else_en="else", else_ja="そうでなければ"),
    Def("~while", "while", "Flow", "repeat while {c}", "{c} の あいだ くりかえす", (("c", pick("number")),)),
    Def("~until", "until", "Flow", "repeat until {c}", "{c} まで くりかえす", (("c", pick("number")),)),
    Def("~synchronized", "sync", "Flow", "all at once", "いっきに やる"),
    Def("sleep0", "action", "Flow", "wait a moment", "すこし まつ", (), [call("@sleep", "0.5")]),
    Def("@sleep", "action", "Flow", "wait {s} secs", "{s} びょう まつ", (("s", num("1")),)),
    Def("@openProject", "action", "Flow", "open {p}", "{p} を ひらく", (("p", pick("project")),)),
    Def("@stopProcessor", "action", "Flow", "stop {w}", "{w} を とめる", (("w", choice(STOP_WHICH, "all")),)),
    Def("@return", "action", "Flow", "answer {v}", "{v} を こたえる", (("v", num("0")),)),
    Def("@setBreakPoint", "action", "Flow", "pause here", "ここで とめる"),
    Def("@startProject", "action", "Flow", "press play", "プレイを おす"),
    Def("@stopProject", "action", "Flow", "press stop", "ストップを おす"),
    Def("@setStar", "action", "Flow", "give {n} stars", "ほしを {n} こ あげる", (("n", num("3")),)),
    Def("@getStar", "function", "Flow", "stars", "ほしの かず"),
    Def("@isStarted", "function", "Flow", "playing?", "プレイちゅう?"),
    Def("@steps", "function", "Flow", "steps", "ステップすう"),
    Def("@callCounts", "function", "Flow", "calls of {k}", "{k} の よばれた かず", (("k", text("", "")),)),
    Def("@clearCallCounts", "action", "Flow", "clear call counts", "よばれた かずを けす"),
    Def("@setFps", "action", "Flow", "set frame rate {n}", "コマすうを {n} にする", (("n", num("60")),)),
    Def("@fps", "function", "Flow", "frame rate", "コマすう"),
    Def("@isSharedWork", "function", "Flow", "shared work?", "みんなの さくひん?"),
    Def("@projectTitle", "function", "Flow", "project title", "さくひんの なまえ"),

    # Motion.
    Def("@forwardN", "action", "Motion", "move {d} steps", "{d} ほ すすむ", (("d", num("10")),)),
    Def("@bringToFront", "action", "Motion", "go to front", "いちばん まえに でる"),
    Def("moveToTouch", "action", "Motion", "go to touch", "さわった ところへ いく", (),
        [call("@moveTo", call("@touchX"), call("@touchY"))]),
    Def("moveToCenter", "action", "Motion", "go to center", "まんなかへ いく", (),
        [call("@moveTo", call("@div", call("@screenRight"), "2"), call("@div", call("@screenTop"), "2"))]),
    Def("@moveToInsideStage", "action", "Motion", "stay on stage", "ステージの なかに もどる"),
    Def("@warpStage", "action", "Motion", "wrap around edge", "はしから はしへ ワープ"),
    Def("@moveTo", "action", "Motion", "go to x {x} y {y}", "x {x} y {y} へ いく",
        (("x", num("0")), ("y", num("0")))),
    Def("$x", "variable", "Motion", "x", "x"),
    Def("$y", "variable", "Motion", "y", "y"),
    Def("$z", "variable", "Motion", "z", "z"),

    # Angle.
    Def("angleUp", "action", "Angle", "point up", "うえを むく", (), [setting("$angle", "90")]),
    Def("angleDown", "action", "Angle", "point down", "したを むく", (), [setting("$angle", "270")]),
    Def("angleLeft", "action", "Angle", "point left", "ひだりを むく", (), [setting("$angle", "180")]),
    Def("angleRight", "action", "Angle", "point right", "みぎを むく", (), [setting("$angle", "0")]),
    Def("angleToTouch", "action", "Angle", "point to touch", "さわった ほうを むく", (),
        [setting("$angle", call("@atan2", call("@sub", call("@touchY"), "$y"),
                                call("@sub", call("@touchX"), "$x")))]),
    Def("angleToRandom", "action", "Angle", "point anywhere", "どこかを むく", (),
        [setting("$angle", call("@random", "0", "359"))]),
    Def("@bounceAtEdge", "action", "Angle", "bounce at edge", "はしで はねかえる"),
    Def("@bounceAtHit", "action", "Angle", "bounce when hit", "ぶつかったら はねかえる"),
    Def("turnBack", "action", "Angle", "turn around", "うしろを むく", (), [call("@addToVariable", "$angle", "180")]),
    Def("turnLeftN", "action", "Angle", "turn left {d}", "ひだりに {d} ど まわる", (("d", pick("angle", "90")),),
        [call("@addToVariable", "$angle", "$_d")]),
    Def("turnRightN", "action", "Angle", "turn right {d}", "みぎに {d} ど まわる", (("d", pick("angle", "90")),),
        [call("@addToVariable", "$angle", call("@sub", "0", "$_d"))]),
    Def("setAngle", "action", "Angle", "point to {d}", "{d} ど の ほうを むく", (("d", pick("angle", "90")),),
        [setting("$angle", "$_d")]),
    Def("$angle", "variable", "Angle", "direction", "むき"),
    Def("addRotation", "action", "Angle", "spin left {d}", "ひだりに {d} かたむく", (("d", pick("angle", "15")),),
        [call("@addToVariable", "$rotation", "$_d")]),
    Def("subRotation", "action", "Angle", "spin right {d}", "みぎに {d} かたむく", (("d", pick("angle", "15")),),
        [call("@addToVariable", "$rotation", call("@sub", "0", "$_d"))]),
    Def("setRotation", "action", "Angle", "tilt to {d}", "{d} ど に かたむける", (("d", pick("angle", "0")),),
        [setting("$rotation", "$_d")]),
    Def("restoreRotation", "action", "Angle", "stand up straight", "まっすぐに もどる", (), [setting("$rotation", "0")]),
    Def("$rotation", "variable", "Angle", "tilt", "かたむき"),
    Def("@angleToNearest", "action", "Angle", "point to nearest", "ちかくの キャラを むく"),
    Def("@angleToNearest2", "action", "Angle", "point to {t}", "{t} を むく", (("t", pick("character")),)),

    # Sprites: looks, speech, clones and poses.
    Def("@showN", "action", "Character", "appear in {s} secs", "{s} びょうで あらわれる", (("s", num("0.5")),)),
    Def("@hideN", "action", "Character", "vanish in {s} secs", "{s} びょうで きえる", (("s", num("0.5")),)),
    Def("scaleUpN", "action", "Character", "grow by {n}", "{n} おおきくなる", (("n", num("0.2")),),
        [call("@scaleByN", "0.2", "$_n")]),
    Def("scaleDownN", "action", "Character", "shrink by {n}", "{n} ちいさくなる", (("n", num("0.2")),),
        [call("@scaleByN", "0.2", call("@sub", "0", "$_n"))]),
    Def("restoreScale", "action", "Character", "normal size", "もとの おおきさ", (), [setting("$scale", "1")]),
    Def("@leave", "action", "Character", "leave the stage", "ステージから きえる"),
    Def("@clone2", "action", "Character", "clone {t}{more}", "{t} を ふやす{more}",
        (("t", pick("character")), ("more", pick("add")))),
    Def("@clone2random", "action", "Character", "clone {t} anywhere{more}", "{t} を どこかに ふやす{more}",
        (("t", pick("character")), ("more", pick("add")))),
    Def("@clone2position", "action", "Character", "clone {t} {x} {y}{more}",
        "{x} {y} に {t} ふやす{more}",
        (("t", pick("character")), ("x", num("0")), ("y", num("0")), ("more", pick("add")))),
    Def("@instanceNumber", "function", "Character", "count of {t}", "{t} の かず", (("t", pick("character")),)),
    Def("@say", "action", "Character", "say {t} {s} secs", "{t} と {s} びょう いう",
        (("t", text("Hello!", "やあ")), ("s", num("2")))),
    Def("@ask", "action", "Character", "ask {q}", "{q} と きく", (("q", text("What's your name?", "なまえは?")),)),
    Def("$_answer", "variable", "Character", "answer", "こたえ"),
    Def("setFontSize", "action", "Character", "text size {n}", "もじの おおきさ {n}", (("n", num("24")),),
        [setting("$fontSize", "$_n")]),
    Def("@stopSaying", "action", "Character", "stop talking", "はなすのを やめる"),
    Def("@dialog", "action", "Character", "box {title} {m} {b} {w}", "まど {title} {m} {b} {w}",
        (("w", num("0")), ("title", text("", "")), ("m", text("Hi", "やあ")), ("b", text("[]", "[]")))),
    Def("$_dialog", "variable", "Character", "button pressed", "おした ボタン"),
    Def("@nextPose", "action", "Character", "next pose", "つぎの ポーズ"),
    Def("@setPoseIndex", "action", "Character", "pose number {n}", "{n} ばんめの ポーズ", (("n", num("1")),)),
    Def("$poseIndex", "variable", "Character", "pose number", "ポーズ ばんごう"),
    Def("isSamePose", "function", "Character", "pose number is {n}", "ポーズが {n} ばんめ", (("n", num("1")),),
        [call("@return", call("@eq", "$poseIndex", "$_n"))]),
    Def("@setPose", "action", "Character", "pose {p}", "ポーズ {p}", (("p", pick("pose")),)),
    Def("$poseName", "variable", "Character", "pose name", "ポーズの なまえ"),
    Def("$characterName", "variable", "Character", "sprite name", "キャラの なまえ"),
    Def("$scale", "variable", "Character", "size", "おおきさ"),
    Def("$alpha", "variable", "Character", "opacity", "こさ"),
    Def("$stealth", "variable", "Character", "pass through", "すりぬけ"),
    Def("$scaleX", "variable", "Character", "width", "よこの おおきさ"),
    Def("$scaleY", "variable", "Character", "height", "たての おおきさ"),
    Def("$label", "variable", "Character", "label", "ラベル"),
    Def("$labelFontSize", "variable", "Character", "label size", "ラベルの おおきさ"),
    Def("@enterLabel", "action", "Character", "type {c} {n}", "うつ {c} {n}",
        (("c", pick("color", "@color:000000")), ("n", num("24")))),
    Def("@selectLabel", "action", "Character", "pick {l} {c} {n}", "えらぶ {l} {c} {n}",
        (("l", text("[]", "[]")), ("c", pick("color", "@color:000000")), ("n", num("24")))),
    Def("@pressKey", "action", "Character", "press key {k}", "{k} キーを おす", (("k", pick("key", "@keycode:Any")),)),
    Def("$_pressedKey", "variable", "Character", "key", "おした キー"),

    # Sensing.
    Def("@hitWith", "function", "Sensing", "touching {t}", "{t} に ぶつかった", (("t", pick("character")),)),
    Def("$_hitInstance", "variable", "Sensing", "hit sprite", "ぶつかった キャラ"),
    Def("@isOutSideOfStage", "function", "Sensing", "at the edge", "はしに いる"),
    Def("@isFullyOutSideOfStage", "function", "Sensing", "off the stage", "ステージの そと"),
    Def("@gotToTouchPoint", "function", "Sensing", "near touch {d}", "さわった ところまで {d}", (("d", num("20")),)),
    Def("@touchX", "function", "Sensing", "touch x", "さわった x"),
    Def("@touchY", "function", "Sensing", "touch y", "さわった y"),
    Def("@hitWithSomething", "function", "Sensing", "touching anything", "なにかに ぶつかった"),
    Def("$_hitInstances", "variable", "Sensing", "hit sprites", "ぶつかった キャラたち"),
    Def("@hitOnPositionWith", "function", "Sensing", "{t} at x {x} y {y}", "x {x} y {y} の {t}",
        (("x", num("0")), ("y", num("0")), ("t", pick("character")))),
    Def("@selfInstance", "function", "Sensing", "myself", "じぶん"),
    Def("$_clonedInstance", "variable", "Sensing", "new clone", "ふやした キャラ"),
    Def("@characterLeft", "function", "Sensing", "my left", "じぶんの ひだりはし"),
    Def("@characterRight", "function", "Sensing", "my right", "じぶんの みぎはし"),
    Def("@characterTop", "function", "Sensing", "my top", "じぶんの うえはし"),
    Def("@characterBottom", "function", "Sensing", "my bottom", "じぶんの したはし"),
    Def("@stopwatch", "function", "Sensing", "stopwatch", "ストップウォッチ"),
    Def("@resetStopwatch", "action", "Sensing", "reset stopwatch", "ストップウォッチを もどす"),
    Def("@date", "function", "Sensing", "date {f}", "{f} (いま)", (("f", choice(DATE_FIELDS, "H")),)),
    Def("@time", "function", "Sensing", "time", "じかん"),
    Def("@cm2px", "function", "Sensing", "{n} cm", "{n} センチ", (("n", num("1")),)),
    Def("@nickname", "function", "Sensing", "nickname", "ニックネーム"),
    Def("@scanBarcode", "action", "Sensing", "scan a barcode", "バーコードを よむ"),
    Def("$_barcode", "variable", "Sensing", "barcode", "バーコード"),
    Def("@captureMovie", "action", "Sensing", "record a movie", "どうがを とる"),
    Def("@pickMovie", "action", "Sensing", "pick a movie", "どうがを えらぶ"),
    Def("@capturePhoto", "action", "Sensing", "photo {w}×{h}", "しゃしん {w}×{h}",
        (("w", num("320")), ("h", num("240")))),
    Def("@pickImage", "action", "Sensing", "picture {w}×{h}", "えらぶ {w}×{h}",
        (("w", num("320")), ("h", num("240")))),
    Def("@uploadFile", "action", "Sensing", "upload {f} as {n}", "{f} を {n} で のせる",
        (("f", text("", "")), ("n", text("1", "1")))),
    Def("@downloadFile", "action", "Sensing", "download {n} of {u}", "{u} の {n} を もらう",
        (("u", text("", "")), ("n", text("1", "1")))),
    Def("@playMovie", "action", "Sensing", "play movie {m}", "どうが {m} を みる", (("m", text("", "")),)),
    Def("@saveData", "action", "Sensing", "save {f} as {k}", "{f} を {k} で しまう",
        (("f", text("", "")), ("k", text("data", "データ")))),
    Def("@removeData", "action", "Sensing", "delete saved {k}", "しまった {k} を けす", (("k", text("data", "データ")),)),
    Def("$_capturedMovie", "variable", "Sensing", "recorded movie", "とった どうが"),
    Def("$_pickedMovie", "variable", "Sensing", "picked movie", "えらんだ どうが"),
    Def("$_capturedPhoto", "variable", "Sensing", "photo", "とった しゃしん"),
    Def("$_pickedImage", "variable", "Sensing", "picked picture", "えらんだ え"),
    Def("$_downloadedFile", "variable", "Sensing", "downloaded file", "もらった ファイル"),
    Def("@savedData", "function", "Sensing", "saved {k}", "しまった {k}", (("k", text("data", "データ")),)),
    Def("@tiltAngle", "function", "Sensing", "tilt direction", "かたむきの むき"),
    Def("@tiltScalar", "function", "Sensing", "tilt amount", "かたむきの おおきさ"),
    Def("@battery", "function", "Sensing", "battery", "でんち"),
    Def("@brightness", "function", "Sensing", "brightness", "あかるさ"),
    Def("@setBrightness", "action", "Sensing", "brightness {n}", "あかるさを {n} にする", (("n", num("1")),)),
    Def("@startAccelerometer", "action", "Sensing", "motion sensor {s}", "うごきセンサー {s}",
        (("s", num("0.1")),)),
    Def("@accelerationX", "function", "Sensing", "motion x", "うごき x"),
    Def("@accelerationY", "function", "Sensing", "motion y", "うごき y"),
    Def("@accelerationZ", "function", "Sensing", "motion z", "うごき z"),
    Def("$_responses", "variable", "Sensing", "replies", "へんじ"),

    # Operators, variables, lists and text.
    Def("@random", "function", "Operator", "random {a} to {b}", "{a} から {b} の どれか",
        (("a", num("1")), ("b", num("10")))),
    Def("@or", "function", "Operator", "{a} or {b}", "{a} または {b}", (("a", pick("number")), ("b", pick("number")))),
    Def("@eq", "function", "Operator", "{a} = {b}", "{a} = {b}", (("a", num("0")), ("b", num("0")))),
    Def("@and", "function", "Operator", "{a} and {b}", "{a} かつ {b}", (("a", pick("number")), ("b", pick("number")))),
    Def("@gt", "function", "Operator", "{a} > {b}", "{a} > {b}", (("a", num("0")), ("b", num("0")))),
    Def("@lt", "function", "Operator", "{a} < {b}", "{a} < {b}", (("a", num("0")), ("b", num("0")))),
    Def("@ne", "function", "Operator", "{a} ≠ {b}", "{a} ≠ {b}", (("a", num("0")), ("b", num("0")))),
    Def("@not", "function", "Operator", "not {a}", "{a} でない", (("a", pick("number")),)),
    Def("@lte", "function", "Operator", "{a} ≤ {b}", "{a} ≤ {b}", (("a", num("0")), ("b", num("0")))),
    Def("@gte", "function", "Operator", "{a} ≥ {b}", "{a} ≥ {b}", (("a", num("0")), ("b", num("0")))),
    Def("@add", "function", "Operator", "{a} + {b}", "{a} + {b}", (("a", num("1")), ("b", num("1")))),
    Def("@sub", "function", "Operator", "{a} - {b}", "{a} - {b}", (("a", num("1")), ("b", num("1")))),
    Def("@mult", "function", "Operator", "{a} × {b}", "{a} × {b}", (("a", num("1")), ("b", num("1")))),
    Def("@div", "function", "Operator", "{a} ÷ {b}", "{a} ÷ {b}", (("a", num("1")), ("b", num("1")))),
    Def("@mod", "function", "Operator", "{a} mod {b}", "{a} ÷ {b} の あまり", (("a", num("7")), ("b", num("2")))),
    Def("@cat", "function", "Operator", "join {a} {b}{more}", "{a} {b}{more} を つなぐ",
        (("a", text("hello", "ねこ")), ("b", text("world", "いぬ")), ("more", pick("add")))),
    Def("roundPositive", "function", "Operator", "round up {x}", "{x} を きりあげ", (("x", num("1.5")),),
        [call("@return", call("@round", "ceil", "$_x", "0"))]),
    Def("roundNegative", "function", "Operator", "round down {x}", "{x} を きりすて", (("x", num("1.5")),),
        [call("@return", call("@round", "floor", "$_x", "0"))]),
    Def("@sin", "function", "Operator", "sin {a}", "sin {a}", (("a", pick("angle", "30")),)),
    Def("@cos", "function", "Operator", "cos {a}", "cos {a}", (("a", pick("angle", "60")),)),
    Def("@atan2", "function", "Operator", "atan2 {y} {x}", "atan2 {y} {x}", (("y", num("1")), ("x", num("1")))),
    Def("@pow", "function", "Operator", "{a} to the {b}", "{a} の {b} じょう", (("a", num("2")), ("b", num("3")))),
    Def("@sqrt", "function", "Operator", "root {a}", "{a} の ルート", (("a", num("9")),)),
    Def("@abs", "function", "Operator", "size of {a}", "{a} の ぜったいち", (("a", num("-3")),)),
    Def("@log", "function", "Operator", "ln {a}", "ln {a}", (("a", num("1")),)),
    Def("@log10", "function", "Operator", "log {a}", "log {a}", (("a", num("100")),)),
    Def("@max", "function", "Operator", "larger of {a} {b}", "{a} {b} の おおきいほう",
        (("a", num("1")), ("b", num("2")))),
    Def("@min", "function", "Operator", "smaller of {a} {b}", "{a} {b} の ちいさいほう",
        (("a", num("1")), ("b", num("2")))),
    Def("@setVariable", "action", "Operator", "set {v} to {x}", "{v} を {x} にする",
        (("v", pick("variable")), ("x", num("0")))),
    Def("@addToVariable", "action", "Operator", "add {x} to {v}", "{v} に {x} たす",
        (("v", pick("variable")), ("x", num("1")))),
    Def("subFromVariable", "action", "Operator", "reduce {v} by {x}", "{v} から {x} ひく",
        (("v", pick("variable")), ("x", num("1"))),
        [call("@addToVariable", "$_v", call("@sub", "0", "$_x"))]),
    Def("letVariableArray", "action", "Operator", "make {v} a list", "{v} を リストに する",
        (("v", pick("variable")),), [setting("$_v", call("@array"))]),
    Def("letVariableDictionary", "action", "Operator", "make {v} a table", "{v} を ひょうに する",
        (("v", pick("variable")),), [setting("$_v", call("@dictionary"))]),
    Def("@getValueForKey", "function", "Operator", "{k} of {c}", "{c} の {k}",
        (("c", pick("variable")), ("k", text("1", "1")))),
    Def("@setValueForKey", "action", "Operator", "set {k} of {c} to {x}", "{c} の {k} を {x} にする",
        (("c", pick("variable")), ("k", text("1", "1")), ("x", num("0")))),
    Def("@countItems", "function", "Operator", "length of {c}", "{c} の かず", (("c", pick("variable")),)),
    # Without fixed slots, so an empty call (as letVariableArray makes) is an empty list.
    Def("@array", "function", "Operator", "list{more}", "リスト{more}", (("more", pick("add")),)),
    Def("@dictionary", "function", "Operator", "table{more}", "ひょう{more}", (("more", pick("add")),)),
    Def("@isArray", "function", "Operator", "{a} is a list", "{a} は リスト", (("a", pick("variable")),)),
    Def("@isDictionary", "function", "Operator", "{a} is a table", "{a} は ひょう", (("a", pick("variable")),)),
    Def("@pushBackArray", "action", "Operator", "add {x} to {c}", "{c} に {x} を いれる",
        (("x", num("1")), ("c", pick("variable")))),
    Def("@popBackArray", "action", "Operator", "drop last of {c}", "{c} の さいごを とる", (("c", pick("variable")),)),
    Def("@shuffleArray", "action", "Operator", "shuffle {c}", "{c} を まぜる", (("c", pick("variable")),)),
    Def("@sortArray", "action", "Operator", "sort {c} {o}", "{c} を {o} に ならべる",
        (("c", pick("variable")), ("o", choice(SORT_ORDERS, "asc")))),
    Def("@joinArray", "function", "Operator", "join {c} with {s}", "{c} を {s} で つなぐ",
        (("c", pick("variable")), ("s", text(",", ",")))),
    Def("@keyArrayOfDictionary", "function", "Operator", "keys of {c}", "{c} の なまえ ぜんぶ",
        (("c", pick("variable")),)),
    Def("@strlen", "function", "Operator", "length of {t}", "{t} の もじすう", (("t", text("hello", "ねこ")),)),
    Def("@toCharArray", "function", "Operator", "letters of {t}", "{t} の もじ ぜんぶ",
        (("t", text("hello", "ねこ")),)),
    Def("@toLowerCase", "function", "Operator", "lower case {t}", "{t} を こもじに", (("t", text("ABC", "ABC")),)),
    Def("@toUpperCase", "function", "Operator", "upper case {t}", "{t} を おおもじに", (("t", text("abc", "abc")),)),

    # Variables and new blocks.
    Def("defineVariable", "new", "New", "new variable", "あたらしい へんすう"),
    Def("defineAction", "new", "New", "new block", "あたらしい ブロック"),
    Def("defineFunction", "new", "New", "new function", "あたらしい かんすう"),

    # Pen.
    Def("@startPen", "action", "Pen", "pen down", "ペンを おろす"),
    Def("@stopPen", "action", "Pen", "pen up", "ペンを あげる"),
    Def("@stamp", "action", "Pen", "stamp", "スタンプ"),
    Def("@clearPen", "action", "Pen", "erase all", "ぜんぶ けす"),
    Def("@setPenSize", "action", "Pen", "pen size {n}", "ペンの ふとさ {n}", (("n", num("4")),)),
    Def("@setPenColor", "action", "Pen", "pen color {c}", "ペンの いろ {c}", (("c", pick("color", "@color:3264ff")),)),
    Def("@encodeColor", "function", "Pen", "color {r} {g} {b}", "いろ {r} {g} {b}",
        (("r", num("255")), ("g", num("0")), ("b", num("0")))),
    Def("@shiftPenLeft", "action", "Pen", "pen left {d}", "ペンを ひだりへ {d}", (("d", num("10")),)),
    Def("@shiftPenRight", "action", "Pen", "pen right {d}", "ペンを みぎへ {d}", (("d", num("10")),)),
    Def("@shiftPenUp", "action", "Pen", "pen up by {d}", "ペンを うえへ {d}", (("d", num("10")),)),
    Def("@shiftPenDown", "action", "Pen", "pen down by {d}", "ペンを したへ {d}", (("d", num("10")),)),
    Def("@unshiftPen", "action", "Pen", "pen back", "ペンを もどす"),
    Def("@setPenFontSize", "action", "Pen", "text size {n}", "かく もじの おおきさ {n}", (("n", num("24")),)),
    Def("@drawText", "action", "Pen", "write {t}", "{t} と かく", (("t", text("Hello", "こんにちは")),)),
    Def("@setPenAlignment", "action", "Pen", "align {a}", "{a} に そろえる", (("a", choice(ALIGNMENTS, "center")),)),
    Def("@setPenAnchorPoint", "action", "Pen", "anchor {a}", "もじの きじゅん {a}", (("a", choice(ANCHORS, "middle")),)),
    Def("@bringPenToFront", "action", "Pen", "pen to front", "ペンを まえに"),
    Def("@drawTextAt", "action", "Pen", "write {t} {x} {y} {s}", "かく {t} {x} {y} {s}",
        (("t", text("Hi", "やあ")), ("x", num("0")), ("y", num("0")), ("s", num("1")))),
    Def("@setPenAlpha", "action", "Pen", "pen opacity {n}", "ペンの こさ {n}", (("n", num("255")),)),
    Def("@setPenZ", "action", "Pen", "pen layer {n}", "ペンの かさなり {n}", (("n", num("0")),)),

    # Sound and music.
    Def("@playSoundAndWait", "action", "Music", "play {s} to end", "{s} を さいごまで ならす", (("s", pick("sound")),)),
    Def("@playSound", "action", "Music", "play {s}", "{s} を ならす", (("s", pick("sound")),)),
    Def("@playSoundIndexAndWait", "action", "Music", "play sound {n} to end", "{n} ばんの おとを さいごまで",
        (("n", num("1")),)),
    Def("@playSoundIndex", "action", "Music", "play sound {n}", "{n} ばんの おとを ならす", (("n", num("1")),)),
    Def("@stopSound", "action", "Music", "stop {s}", "{s} を とめる", (("s", pick("sound")),)),
    Def("@stopAllSounds", "action", "Music", "stop all sounds", "おとを ぜんぶ とめる"),
    Def("@setSoundVolume", "action", "Music", "volume {n}", "おとの おおきさ {n}", (("n", num("100")),)),
    Def("@setInstrument", "action", "Music", "instrument {i}", "がっき {i}", (("i", choice(numbered(INSTRUMENTS), "1")),)),
    Def("@playNoteAndWait", "action", "Music", "play {n} for {b}", "{n} {b} はく ひく",
        (("n", pick("note", "60")), ("b", num("1")))),
    Def("@playNote", "action", "Music", "start {n} for {b}", "{n} {b} はく ならす",
        (("n", pick("note", "60")), ("b", num("1")))),
    Def("@playDrumAndWait", "action", "Music", "drum {d} {v} for {b}", "ドン {d} {v} {b} はく",
        (("d", choice(numbered(DRUMS), "1")), ("v", num("80")), ("b", num("1")))),
    Def("@playDrum", "action", "Music", "drum {d} {v}", "ドン {d} {v}",
        (("d", choice(numbered(DRUMS), "1")), ("v", num("80")))),
    Def("@rest", "action", "Music", "rest {b} beats", "{b} はく やすむ", (("b", num("1")),)),
    Def("setTempo", "action", "Music", "tempo {n}", "テンポ {n}", (("n", num("120")),),
        [setting("$tempo", "$_n")]),
    Def("tempo", "function", "Music", "tempo", "テンポ", (), [call("@return", "$tempo")]),
    Def("@loadNote", "action", "Music", "get {n} {b} ready", "{n} {b} を じゅんび", (("n", pick("note", "60")), ("b", num("1")))),
    Def("@loadDrum", "action", "Music", "get drum {d} ready", "たいこ {d} を じゅんび", (("d", choice(numbered(DRUMS), "1")),)),
]
