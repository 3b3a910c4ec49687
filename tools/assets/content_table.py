"""The projects the application ships and the catalogue of lists that brings
them to a user: the tutorial course a new user starts with, the templates of
"New work", the lesson on the rules of sharing and the samples.

Each project is a table entry: its names, the characters with their art (a
drawing of content_art.py), where their instances stand and their programs in
block JSON, the blocks its palette offers, and the texts the programs say in
English and Japanese. content_archives.py turns the entries into project
folders and zips each list's projects with the list file of its entries.

Programs use only blocks of the shipped include library, so every project
opens and runs with the palette a child sees.

A lesson gives its stars for what its description asks the child to do, never
for pressing play alone: a tap on a character, or a check program hidden from
students that watches how often the child's own blocks are called (the
character counts its calls) and gives the stars once the asked-for blocks ran.
"""

from collections import namedtuple

from content_levels import level_names

# A character: its name per language, the drawing of its one pose and the
# pose's size in points, where its instance stands on the 800 × 431 stage
# (origin bottom left), its programs (functions of the language code that
# give the program list, so the texts follow the language of the file) and
# whether it counts the calls of the child's blocks for a hidden check.
Sprite = namedtuple("Sprite", "id name art size at programs counting")
Sprite.__new__.__defaults__ = (False,)

# One project: id, names per language, lesson number, description per
# language, the backdrop's drawing, the characters, the palette's blocks
# (a lesson names its own; other projects the names the table offers a
# student at a level, which a copy of a template trades for its player's
# level when it is first opened) and more project options.
Project = namedtuple("Project", "id name lesson description backdrop sprites showblocks options")
Project.__new__.__defaults__ = (None, {})

# The backdrop's pose id; a character's pose takes the character's id + 100.
BACKDROP_POSE = 10000001


def call(name, *args, children=None):
    block = {"call": name, "callArgs": list(args)}
    if children is not None:
        block["children"] = children
    return block


# The first view of a character's scripts (the canvas of an 800 × 500 window
# beside the open palette, at scale 1.3) shows block x from about -492 to -141
# and y from about -738 down to -1123; programs are placed from its top left,
# below the canvas title, x and y counting right and down from there.
VIEW_LEFT, VIEW_TOP = -470, -790


def program(event, *blocks, x=0, y=0, hidden=False):
    """A program under its event's hat, x to the right and y down from the
    corner of the canvas' first view; hidden ones are seen by teachers only."""
    attributes = {"type": "program", "x": VIEW_LEFT + x, "y": VIEW_TOP - y}
    if hidden:
        attributes["hideLevel"] = 1
    return {"attributes": attributes, "program": [call(event)] + list(blocks)}


def calls(name):
    return call("@callCounts", name)


def stars_once(condition, *praise):
    """A hidden check: waits while the condition is false, then praises and
    gives three stars."""
    return program("~onStart", call("~until", condition, children=[call("@sleep", "0.1")]),
                   *praise, call("@setStar", "3"), x=400, y=0, hidden=True)


def bouncing(angle, step, *more):
    """A start program that sets off in a direction and bounces at the edges for ever."""
    return program("~onStart", call("setAngle", angle),
                   call("~loop", children=[call("@forwardN", step), call("@bounceAtEdge")] + list(more)))


def say(text, seconds="2"):
    return call("@say", text, seconds)


def say_and_wait(text, seconds="2"):
    """A balloon the script waits out: "say" itself goes on at once, so lines
    said one after another would each replace the last before it was read, and
    the stars dialog would cover praise given just before it."""
    return [say(text, seconds), call("@sleep", seconds)]


def words(en, ja):
    return {"en": en, "ja": ja}


# Texts of the programs, per language -------------------------------------------

HELLO = words("Hello!", "こんにちは!")
WELL_DONE = words("Well done!", "よくできました!")
GOT_ME = words("You got me!", "つかまった!")
BOING = words("Boing!", "ぽよん!")
RULES = [
    words("Before you share, three rules:", "シェアする まえに 3つの やくそく:"),
    words("1. Never show your name, school or address.", "1. なまえ、がっこう、じゅうしょは みせない。"),
    words("2. Be kind to everyone.", "2. みんなに やさしく しよう。"),
    words("3. Share only what you made.", "3. じぶんで つくった ものだけ シェアしよう。"),
    words("Tap me to promise!", "やくそく できたら ぼくを タップ!"),
]
PROMISED = words("Thank you! Now you can share.", "ありがとう! これで シェアできるよ。")
STORY = [words("Hi, dog!", "やあ、いぬくん!"), words("Hi, cat! Let's play!", "やあ、ねこさん! あそぼう!")]


# The projects ------------------------------------------------------------------

TUTORIAL = [
    # The cat only greets; the stars come once the child's program also moves it.
    Project(
        10000011, words("Hello, cat", "こんにちは ねこさん"), 1,
        words("Press play. Then put \"move 10 steps\" under \"say\" and play again!",
              "プレイを おそう。「すすむ」を「いう」の したに つけて、もういちど プレイ!"),
        "meadow",
        [Sprite(10000012, words("Cat", "ねこ"), "cat", (120, 120), (250, 180),
                lambda c: [program("~onStart", say(HELLO[c])),
                           stars_once(call("@gt", calls("@forwardN"), "0"), call("@sleep", "2"))],
                counting=True)],
        ["~onStart", "@say", "@forwardN"]),
    # The cat walks a straight line; the stars come once it has walked four
    # sides and turned back to where it started facing.
    Project(
        10000021, words("Walk and turn", "あるいて まがろう"), 2,
        words("Put \"turn left\" into the loop to walk a square. Try other numbers!",
              "くりかえしに「ひだりに まわる」を いれて、しかくく あるこう!"),
        "meadow",
        [Sprite(10000022, words("Cat", "ねこ"), "cat", (120, 120), (300, 140),
                lambda c: [program("~onStart",
                                   call("~for", "4", children=[call("@forwardN", "120"), call("@sleep", "0.5")])),
                           stars_once(call("@and",
                                           call("@gte", call("@add", calls("turnLeftN"), calls("turnRightN")), "4"),
                                           call("@and", call("@gte", calls("@forwardN"), "4"),
                                                call("@eq", "$angle", "0"))),
                                      *say_and_wait(WELL_DONE[c]))],
                counting=True)],
        ["~onStart", "@forwardN", "turnLeftN", "turnRightN", "~for", "@sleep", "@say"]),
    Project(
        10000031, words("Catch the ball", "ボールを つかまえよう"), 3,
        words("Press play and tap the bouncing ball.", "プレイを おして、はねる ボールを タップしよう。"),
        "sky",
        [Sprite(10000032, words("Ball", "ボール"), "ball", (80, 80), (400, 215),
                lambda c: [bouncing("30", "6"),
                           # Caught, the ball stops, so its balloon stays where the child tapped.
                           program("~onTap", call("@stopProcessor", "other"), *say_and_wait(GOT_ME[c], "1"),
                                   call("@setStar", "3"), y=215)])],
        ["~onStart", "~onTap", "~loop", "@forwardN", "@bounceAtEdge", "setAngle", "@say"]),
]

# A work a child makes shows the add button and the backdrop in its character
# list and lets the child record, as a work rebuilt from its folders does;
# numbers, as the editor writes them back.
WORK_OPTIONS = {"cameraEnabled": 1, "recorderEnabled": 1}

TEMPLATES = [
    Project(
        10000300, words("New work", "あたらしい さくひん"), 0,
        words("", ""),
        "meadow",
        [Sprite(10000304, words("Cat", "ねこ"), "cat", (120, 120), (400, 180), lambda c: [])],
        level_names(1), WORK_OPTIONS),
    Project(
        10000301, words("Story", "おはなし"), 0,
        words("Two friends talk. Give them more to say!", "ふたりが おはなしするよ。もっと しゃべらせよう!"),
        "meadow",
        [Sprite(10000302, words("Cat", "ねこ"), "cat", (120, 120), (250, 180),
                lambda c: [program("~onStart", say(STORY[0][c]))]),
         Sprite(10000303, words("Dog", "いぬ"), "dog", (120, 120), (550, 180),
                lambda c: [program("~onStart", call("@sleep", "2"), say(STORY[1][c]))])],
        level_names(9), WORK_OPTIONS),
    Project(
        10000302, words("Game", "ゲーム"), 0,
        words("A ball bounces around. Make a game with it!", "ボールが はねまわるよ。ゲームを つくろう!"),
        "sky",
        [Sprite(10000305, words("Ball", "ボール"), "ball", (80, 80), (400, 215),
                lambda c: [bouncing("45", "5"),
                           program("~onTap", say(BOING[c], "1"), y=215)])],
        level_names(9), WORK_OPTIONS),
]

RULES_LESSON = [
    Project(
        10000002, words("Rules of sharing", "シェアの やくそく"), 1,
        words("Learn the rules before you share your works.", "さくひんを シェアする まえに やくそくを おぼえよう。"),
        "classroom",
        [Sprite(10000003, words("Owl", "ふくろう"), "owl", (140, 140), (400, 190),
                lambda c: [program("~onStart", *[block for line in RULES for block in say_and_wait(line[c], "3")]),
                           program("~onTap", *say_and_wait(PROMISED[c], "3"), call("@setStar", "3"), y=280)])],
        ["~onStart", "~onTap", "@say"]),
]

SAMPLES = [
    Project(
        10000201, words("Bouncing balls", "はねる ボール"), 0,
        words("Two balls bounce off the edges and off each other.", "ふたつの ボールが はしや おたがいに はねかえるよ。"),
        "sky",
        [Sprite(10000202, words("Ball", "ボール"), "ball", (80, 80), (250, 200),
                lambda c: [bouncing("30", "6", call("@bounceAtHit"))]),
         Sprite(10000203, words("Big ball", "おおきな ボール"), "ball", (120, 120), (550, 200),
                lambda c: [bouncing("200", "4", call("@bounceAtHit"))])],
        level_names(7)),
    Project(
        10000211, words("Drum beat", "ドラムの リズム"), 0,
        words("Tap the drum to play a beat.", "ドラムを タップすると リズムが なるよ。"),
        "classroom",
        [Sprite(10000212, words("Drum", "ドラム"), "drum", (140, 120), (400, 180),
                lambda c: [program("~onTap", call("~for", "2", children=[
                    call("@playDrum", "2", "80"), call("@rest", "1"), call("@playDrum", "1", "80"), call("@rest", "1")]))])],
        level_names(4)),
]

# The lists: name, kind, title and description per language, colour, and the
# archive with its projects. The first list is the course a new user starts.
Archive = namedtuple("Archive", "zip list projects version")

LISTS = [
    ("tutorial", "COURSE", words("First steps", "はじめの いっぽ"),
     words("Make the cat say hello, walk and play.", "ねこを しゃべらせて、あるかせて、あそぼう。"), "green",
     Archive("tutorial.zip", "tutorial-list.json", TUTORIAL, "2")),
    ("projects", "MINE", words("My stuff", "じぶんの作品"), words("Works you made", "自分でつくった作品"), None,
     Archive("templates.zip", "templates-list.json", TEMPLATES, "1")),
    ("projects1", "COURSE", words("Sharing rules", "シェアの やくそく"),
     words("What to know before you share", "シェアする まえに しっておくこと"), "orange",
     Archive("rules.zip", "rules-list.json", RULES_LESSON, "2")),
    ("samples", "SAMPLE", words("Samples", "サンプル"), words("Works to look at and change", "みて、かえて みよう"),
     "blue", Archive("samples.zip", "samples-list.json", SAMPLES, "1")),
]


def catalogue():
    """custom/contents.json: the lists in order, each with its one archive."""
    lists = []
    for name, kind, title, description, colour, archive in LISTS:
        entry = {
            "name": name,
            "type": kind,
            "title": dict(title),
            "description": dict(description),
            "unzip": [{"id": archive.projects[0].id, "zip": archive.zip, "json": archive.list,
                       "version": archive.version}],
        }
        # The colour picks the list's card icon; only a course counts stars.
        if colour:
            entry["color"] = colour
        if colour and kind == "COURSE":
            entry["stars"] = 3 * len(archive.projects)
        lists.append(entry)
    return lists
