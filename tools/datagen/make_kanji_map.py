"""Writes kanji.tsv: each asterism name of constellations.cn.json (simplified
characters) with its traditional form, converted by OpenCC (s2t). A character that
CP932 cannot write is replaced by the customary Japanese stand-in (SUBSTITUTES),
else its Japanese form (OpenCC t2jp), else left as it is (the generator then skips
that asterism). Run once when the source changes; the generator reads the table,
so generating the data needs no OpenCC.

    python3 tools/datagen/make_kanji_map.py --src ../shared/data
"""
import argparse
import json
import os
import subprocess


def opencc(config, texts):
    out = subprocess.run(['opencc', '-c', config], input='\n'.join(texts) + '\n', capture_output=True,
                         text=True, check=True).stdout
    result = out.split('\n')[:len(texts)]
    assert len(result) == len(texts)
    return result


# Characters CP932 lacks, with the form Japanese texts write in their place.
SUBSTITUTES = {
    '瀆': '涜',  # shinjitai
    '渎': '涜',
    '氐': '氏',  # the customary stand-in for the mansion 氐宿 where 氐 cannot be written
    '斿': '游',  # 九斿 is also written 九游
}


# Characters s2t picks for the everyday word, where a star name keeps the original:
# 斗宿 (not 鬥), 東咸 (not 鹹), 卷舌, 積尸, 杠, 幸臣.
NAME_FORMS = {'鬥': '斗', '鹹': '咸', '捲': '卷', '屍': '尸', '槓': '杠', '倖': '幸'}


def writable(ch):
    try:
        ch.encode('cp932')
        return True
    except UnicodeEncodeError:
        return False


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--src', default=os.path.join(os.path.dirname(__file__), '..', '..', '..', 'shared', 'data'))
    args = ap.parse_args()
    with open(os.path.join(args.src, 'sky', 'constellations.cn.json'), encoding='utf-8') as f:
        names = sorted({f['properties']['name'] for f in json.load(f)['features']})
    traditional = opencc('s2t', names)
    rows = []
    for simp, trad in zip(names, traditional):
        assert len(simp) == len(trad), (simp, trad)
        fixed = []
        for s, t in zip(simp, trad):
            t = NAME_FORMS.get(t, t)
            if writable(t):
                fixed.append(t)
            elif t in SUBSTITUTES:
                fixed.append(SUBSTITUTES[t])
            else:
                jp = opencc('t2jp', [t])[0]
                fixed.append(jp if writable(jp) else s)
        rows.append((simp, ''.join(fixed)))
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'kanji.tsv'), 'w', encoding='utf-8') as f:
        f.write('# simplified\ttraditional (OpenCC s2t, CP932 forms); made by make_kanji_map.py\n')
        for simp, trad in rows:
            f.write('%s\t%s\n' % (simp, trad))


if __name__ == '__main__':
    main()
