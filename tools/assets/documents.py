"""The JSON resources: keyboard layouts and kana conversion tables, text
documents in English and Japanese, the language list, the note names and the
configuration of an offline installation."""

import json
import os

from content_table import catalogue

# Character grids, top row first. Kana grids read like the fifty-sound table turned
# on its side: each row is one vowel across the consonant columns.
HIRAGANA = [
    ["あ", "か", "さ", "た", "な", "は", "ま", "や", "ら", "わ", "ー", "、"],
    ["い", "き", "し", "ち", "に", "ひ", "み", "", "り", "", "〜", "。"],
    ["う", "く", "す", "つ", "ぬ", "ふ", "む", "ゆ", "る", "を", "！", "？"],
    ["え", "け", "せ", "て", "ね", "へ", "め", "", "れ", "", "「", "」"],
    ["お", "こ", "そ", "と", "の", "ほ", "も", "よ", "ろ", "ん", "・", "　"],
]

KATAKANA = [
    ["ア", "カ", "サ", "タ", "ナ", "ハ", "マ", "ヤ", "ラ", "ワ", "ー", "、"],
    ["イ", "キ", "シ", "チ", "ニ", "ヒ", "ミ", "", "リ", "", "〜", "。"],
    ["ウ", "ク", "ス", "ツ", "ヌ", "フ", "ム", "ユ", "ル", "ヲ", "！", "？"],
    ["エ", "ケ", "セ", "テ", "ネ", "ヘ", "メ", "", "レ", "", "「", "」"],
    ["オ", "コ", "ソ", "ト", "ノ", "ホ", "モ", "ヨ", "ロ", "ン", "・", "　"],
]

EN_LOWER = [
    ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-"],
    ["q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "@"],
    ["a", "s", "d", "f", "g", "h", "j", "k", "l", ";", ":"],
    ["z", "x", "c", "v", "b", "n", "m", ",", ".", "/", " "],
]

EN_UPPER = [
    ["!", "\"", "#", "$", "%", "&", "'", "(", ")", "_", "="],
    ["Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "`"],
    ["A", "S", "D", "F", "G", "H", "J", "K", "L", "+", "*"],
    ["Z", "X", "C", "V", "B", "N", "M", "<", ">", "?", " "],
]

# Nine places fit a row before the digit layout's first function column.
NUMBER = [
    ["1", "2", "3", "4", "5", "6", "7", "8", "9"],
    ["0", "+", "-", "*", "/", "=", ".", ",", "%"],
]


def _pairs(plain, marked):
    return dict(zip(plain, marked))


# Each table maps the kana before the cursor to its voiced, half-voiced or small
# form; a second press turns the mark back into the plain kana.
DAKUTEN = {}
for plain, voiced in [("かきくけこさしすせそたちつてとはひふへほ", "がぎぐげござじずぜぞだぢづでどばびぶべぼ"),
                      ("カキクケコサシスセソタチツテトハヒフヘホ", "ガギグゲゴザジズゼゾダヂヅデドバビブベボ"),
                      ("ウ", "ヴ")]:
    DAKUTEN.update(_pairs(plain, voiced))
    DAKUTEN.update(_pairs(voiced, plain))
HANDAKUTEN = {}
for plain, half in [("はひふへほ", "ぱぴぷぺぽ"), ("ハヒフヘホ", "パピプペポ")]:
    HANDAKUTEN.update(_pairs(plain, half))
    HANDAKUTEN.update(_pairs(half, plain))
KOMOJI = {}
for plain, small in [("あいうえおつやゆよわ", "ぁぃぅぇぉっゃゅょゎ"), ("アイウエオツヤユヨワカケ", "ァィゥェォッャュョヮヵヶ")]:
    KOMOJI.update(_pairs(plain, small))
    KOMOJI.update(_pairs(small, plain))

KEYBOARD = {
    "ja_hiragana.json": HIRAGANA,
    "ja_katakana.json": KATAKANA,
    "en_lower.json": EN_LOWER,
    "en_upper.json": EN_UPPER,
    "number.json": NUMBER,
    "ja_dakuten.json": DAKUTEN,
    "ja_handakuten.json": HANDAKUTEN,
    "ja_komoji.json": KOMOJI,
}


def title(text):
    return {"fontSize": 22, "text": text + "\n"}


def para(text):
    return {"fontSize": 16, "text": text + "\n"}


# Text documents by name, each in English and Japanese. They describe this
# application as it is: it keeps works on the device and shares nothing by itself.
DOCUMENTS = {
    "tos": {
        "en": [
            title("Terms of Use"),
            para("This application lets children make programs with blocks, draw characters and "
                 "record sounds. You may use it freely for learning, at home and at school."),
            para("Works you make are yours. Keep copies of works you care about: the application "
                 "stores them on this computer only."),
            para("The application comes without any warranty. Use it under the guidance of a "
                 "parent or teacher."),
        ],
        "ja": [
            title("利用規約"),
            para("このアプリでは、ブロックでプログラムをつくったり、キャラクターをかいたり、"
                 "音をろく音したりできます。家庭や学校での学習に自由に使えます。"),
            para("つくった作品はあなたのものです。大切な作品はコピーを残してください。"
                 "作品はこのコンピューターの中だけに保存されます。"),
            para("このアプリは無保証で提供されます。保護者や先生といっしょに使ってください。"),
        ],
    },
    "privacy": {
        "en": [
            title("Privacy Policy"),
            para("The application keeps nicknames, works and settings in files on this computer. "
                 "It sends nothing to a server unless a server is configured by whoever installed it."),
            para("You can remove a player and all of that player's works from the player list at "
                 "any time."),
        ],
        "ja": [
            title("プライバシーポリシー"),
            para("ニックネーム、作品、設定はこのコンピューターのファイルに保存されます。"
                 "インストールした人がサーバーを設定しないかぎり、サーバーには何も送りません。"),
            para("プレイヤー一覧から、いつでもプレイヤーとその作品をすべて消すことができます。"),
        ],
    },
    "before-sharing": {
        "en": [
            title("Before you share"),
            para("A shared work can be seen by other people. Do not put your name, your face, your "
                 "address or your school in it."),
            para("Share only what you made yourself, and be kind in what you write."),
        ],
        "ja": [
            title("作品を公開する前に"),
            para("公開した作品はほかの人が見ることができます。名前、顔、住所、学校がわかるものは"
                 "入れないでください。"),
            para("自分でつくったものだけを公開し、やさしいことばを使いましょう。"),
        ],
    },
    "guideline": {
        "en": [
            title("Guidelines"),
            para("Make works that everyone can enjoy. Respect other people's works and ideas."),
            para("Ask a parent or teacher when you are not sure."),
        ],
        "ja": [
            title("ガイドライン"),
            para("みんなが楽しめる作品をつくりましょう。ほかの人の作品やアイデアを大切にしましょう。"),
            para("わからないときは、保護者や先生に聞きましょう。"),
        ],
    },
    "about": {
        "en": [para("A place to learn programming with blocks, characters and sounds.")],
        "ja": [para("ブロックとキャラクターと音でプログラミングを学ぶアプリです。")],
    },
    "faq": {
        "en": [
            title("Questions"),
            para("Where are my works kept?\nIn the application's folder in your home directory."),
            para("How do I start again?\nChoose a player on the title screen, or make a new one."),
        ],
        "ja": [
            title("よくある質問"),
            para("作品はどこに保存されますか？\nホームフォルダーのアプリ用フォルダーに保存されます。"),
            para("はじめからやりなおすには？\nタイトル画面でプレイヤーをえらぶか、新しくつくります。"),
        ],
    },
    "about-settings": {
        "en": [para("Parents and teachers can limit the daily play time and choose what children "
                    "may change on these pages.")],
        "ja": [para("保護者や先生は、このページで1日の使用時間や、子どもが変えられる設定を決められます。")],
    },
    "about-network": {
        "en": [para("Network settings are needed only when a server is configured for this "
                    "installation. Without one, everything works offline.")],
        "ja": [para("ネットワークの設定は、サーバーを使うときだけ必要です。"
                    "サーバーがなくても、すべてオフラインで使えます。")],
    },
    "about-tuning": {
        "en": [para("Tuning trades picture quality for speed on slower computers.")],
        "ja": [para("調整では、おそいコンピューターのために画質とはやさを切りかえます。")],
    },
    "pose": {
        "en": [para("A character can have many poses. Draw each pose, then switch between them "
                    "with blocks to make the character move.")],
        "ja": [para("キャラクターはいくつものポーズを持てます。ポーズをかいて、"
                    "ブロックで切りかえると動いて見えます。")],
    },
    "pose-backdrop": {
        "en": [para("A stage can have many backdrops. Draw each one, then switch between them "
                    "with blocks.")],
        "ja": [para("ステージはいくつもの背景を持てます。背景をかいて、ブロックで切りかえましょう。")],
    },
    "contest": {
        "en": [para("Contests are run by the server this installation uses; their rules are "
                    "shown on the contest's page.")],
        "ja": [para("コンテストは、このアプリが使うサーバーで開かれます。ルールはコンテストのページを"
                    "見てください。")],
    },
}

# The language menu: label and the engine's language number (English 0, Japanese 9).
LANGUAGES = [["English", 0], ["日本語", 9]]

# Note names by pitch class, as message ids formatted with the note number.
NOTES = [n + " (%d1)" for n in ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]]

# An installation without a server of its own: with no address every online
# feature stays hidden, and a server set on the developer page (a custom
# address) is used at once, since server use is on. "recordMask" is the byte
# the server mixes into the tokens of the records it signs for a device
# (parental limits, teacher grants); it must be the server's.
SETTINGS = {"useCloud": 1, "teacherMode": 0, "recordMask": 167}

# The catalogue of lists: the tutorial course first, the own works with the
# templates of "New work", the lesson on the rules of sharing and the samples.
CONTENTS = catalogue()


def dump(value, path):
    text = json.dumps(value, ensure_ascii=False, indent=1, sort_keys=isinstance(value, dict)) + "\n"
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def write_documents(out):
    for folder in ("keyboard", "text", "custom"):
        os.makedirs(os.path.join(out, folder), exist_ok=True)
    for name, value in KEYBOARD.items():
        dump(value, os.path.join(out, "keyboard", name))
    for name, languages in DOCUMENTS.items():
        for code, rows in languages.items():
            dump(rows, os.path.join(out, "text", "%s-%s.json" % (name, code)))
    dump(LANGUAGES, os.path.join(out, "text", "languages.json"))
    dump(NOTES, os.path.join(out, "text", "notes.json"))
    dump(SETTINGS, os.path.join(out, "custom", "settings.json"))
    dump(CONTENTS, os.path.join(out, "custom", "contents.json"))
