#!/usr/bin/env python3
"""Lists the names that two source files of one unity-built target both give internal linkage at
file scope: the top level of an anonymous namespace (types, variables, functions and the
enumerators of unscoped enums) and file statics. In a unity batch those files are one
translation unit, so such a pair is a redefinition, or worse, a silent overload. Functions whose
parameter lists differ are overloads and pass; identical type aliases may be declared again.

usage: unity_names.py FOLDER...   each folder (with its subfolders) is one target's sources;
                                  prints every clash and exits 1 if there is one
"""
import os
import re
import sys
from collections import defaultdict

TOKEN = re.compile(r'''
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<pp>^[ \t]*\#(?:[^\n\\]|\\.)*)
  | (?P<string>R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')
  | (?P<ident>[A-Za-z_]\w*)
  | (?P<num>\d[\w.']*(?:[eEpP][+-]\d+)?)
  | (?P<op>::|->|[{}()\[\];,=<>.&*~!?:+\-/%^|#])
  | (?P<ws>\s+)
  | (?P<other>.)
''', re.S | re.M | re.X)

KEYWORDS = set('''alignas alignof asm auto bool break case catch char char16_t char32_t class const
constexpr const_cast continue decltype default delete do double dynamic_cast else enum explicit
export extern false float for friend goto if inline int long mutable namespace new noexcept
nullptr operator private protected public register reinterpret_cast return short signed sizeof
static static_assert static_cast struct switch template this thread_local throw true try typedef
typeid typename union unsigned using virtual void volatile wchar_t while final override'''.split())


def tokens(text):
    out = []
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        if kind == 'delim':
            kind = 'string'
        if kind in ('ws',):
            continue
        out.append((kind, m.group(), m.start(), m.end()))
    return out


def split_statements(toks, i, end_depth_close):
    """Yields lists of token indices, one per statement at this level, from toks[i] until the
    closing brace of the level."""
    stmt = []
    depth = 0
    n = len(toks)
    while i < n:
        kind, val, _, _ = toks[i]
        if kind in ('comment', 'pp'):
            i += 1
            continue
        if val == '{':
            depth += 1
            stmt.append(i)
        elif val == '}':
            if depth == 0:
                if stmt:
                    yield stmt
                return
            depth -= 1
            stmt.append(i)
            if depth == 0:
                # a block ends a statement unless a ; or an initialiser continues it
                j = i + 1
                while j < n and toks[j][0] in ('comment',):
                    j += 1
                if j < n and toks[j][1] in (';', ',', ')', '='):
                    pass
                else:
                    yield stmt
                    stmt = []
        elif val == ';' and depth == 0:
            stmt.append(i)
            yield stmt
            stmt = []
        else:
            stmt.append(i)
        i += 1
    if stmt:
        yield stmt


def names_of_statement(toks, idx):
    """The names one file-scope statement declares."""
    vals = [toks[k][1] for k in idx]
    kinds = [toks[k][0] for k in idx]
    names = []
    p = 0
    # template <...>
    if vals and vals[0] == 'template':
        d = 0
        while p < len(vals):
            if vals[p] == '<':
                d += 1
            elif vals[p] == '>':
                d -= 1
                if d == 0:
                    p += 1
                    break
            p += 1
    rest = vals[p:]
    rkinds = kinds[p:]
    if not rest:
        return names
    if rest[0] in ('namespace', 'static_assert', 'extern', 'friend'):
        return names
    if rest[0] == 'using':
        if len(rest) > 2 and rest[2] == '=':
            names.append(('alias', rest[1], ' '.join(rest)))
        return names
    q = 0
    while q < len(rest) and rest[q] in ('constexpr', 'static', 'inline', 'const', 'typedef'):
        q += 1
    if q < len(rest) and rest[q] in ('struct', 'class', 'union', 'enum'):
        is_enum = rest[q] == 'enum'
        scoped = is_enum and q + 1 < len(rest) and rest[q + 1] in ('class', 'struct')
        r = q + (2 if scoped else 1)
        name = None
        if r < len(rest) and rkinds[r] == 'ident' and rest[r] not in KEYWORDS:
            name = rest[r]
        # a definition has its brace before any '(' or '='
        try:
            brace = rest.index('{')
        except ValueError:
            brace = -1
        if brace >= 0:
            if name:
                names.append(('enumtype' if is_enum else 'type', name, None))
            if is_enum and not scoped:
                d = 0
                expect = True
                for v, k in zip(rest[brace:], rkinds[brace:]):
                    if v in ('{', '(', '['):
                        d += 1
                        if d == 1:
                            expect = True
                        continue
                    if v in ('}', ')', ']'):
                        d -= 1
                        if d == 0:
                            break
                        continue
                    if d == 1:
                        if v == ',':
                            expect = True
                        elif expect and k == 'ident':
                            names.append(('enumerator', v, None))
                            expect = False
                        else:
                            expect = False
            # struct X {...} var;  -> var
            if not is_enum or True:
                close = None
                d = 0
                for j in range(brace, len(rest)):
                    if rest[j] == '{':
                        d += 1
                    elif rest[j] == '}':
                        d -= 1
                        if d == 0:
                            close = j
                            break
                if close is not None:
                    tail = rest[close + 1:]
                    tk = rkinds[close + 1:]
                    names.extend(declarators(tail, tk))
            return names
        # elaborated type used in a declaration
    return declarators(rest, rkinds)


def declarators(rest, rkinds):
    """Declarator names of a simple declaration: the identifier before the first top-level
    '=', '(', '{', '[' or the end, for each top-level comma-separated piece."""
    names = []
    d = 0
    seg_start = 0
    pieces = []
    angle = 0
    for j, v in enumerate(rest):
        if v in ('(', '[', '{'):
            d += 1
        elif v in (')', ']', '}'):
            d -= 1
        elif v == '<' and d == 0 and j > 0 and rkinds[j - 1] == 'ident':
            angle += 1
        elif v == '>' and d == 0 and angle > 0:
            angle -= 1
        elif v == ',' and d == 0 and angle == 0:
            pieces.append((seg_start, j))
            seg_start = j + 1
        elif v == ';' and d == 0:
            pieces.append((seg_start, j))
            seg_start = j + 1
            break
    if seg_start < len(rest):
        pieces.append((seg_start, len(rest)))
    first = True
    for a, b in pieces:
        seg = rest[a:b]
        sk = rkinds[a:b]
        stop = len(seg)
        dd = 0
        ang = 0
        for j, v in enumerate(seg):
            if v == '<' and j > 0 and sk[j - 1] == 'ident' and dd == 0:
                ang += 1
                continue
            if v == '>' and ang > 0:
                ang -= 1
                continue
            if ang:
                continue
            if v in ('=', '(', '{', '[', ':') and dd == 0:
                # '(' right after '(' is a function pointer declarator: skip
                stop = j
                break
        cand = None
        for j in range(stop - 1, -1, -1):
            if sk[j] == 'ident' and seg[j] not in KEYWORDS:
                cand = j
                break
        if cand is None:
            first = False
            continue
        # operator overloads, qualified (out-of-class member) definitions are not file names
        if cand > 0 and seg[cand - 1] in ('::', '.', '->', 'operator'):
            first = False
            continue
        if not first and cand > 0 and sk[cand - 1] == 'ident' and seg[cand - 1] not in KEYWORDS:
            pass
        names.append(('decl', seg[cand], None))
        first = False
    return names


def file_names(text):
    """(kind, name) of every name with internal linkage at file scope: the top level of
    anonymous namespaces, 'static' declarations and type aliases at namespace scope."""
    toks = tokens(text)
    result = []
    n = len(toks)

    def walk(i, in_anon, path):
        # walks one brace level of namespace scope starting at i
        for stmt in split_statements(toks, i, True):
            vals = [toks[k][1] for k in stmt]
            if not vals:
                continue
            if vals[0] == 'namespace' or (len(vals) > 1 and vals[0] == 'inline' and vals[1] == 'namespace'):
                # namespace X { ... } or namespace { ... }
                try:
                    b = vals.index('{')
                except ValueError:
                    continue
                anon = b == 1 or (vals[0] == 'inline' and b == 2)
                inner_start = stmt[b] + 1
                named = '' if anon else '::'.join(vals[1 if vals[0] == 'namespace' else 2:b])
                walk(inner_start, anon or in_anon, path + ([named] if named else []))
                continue
            if vals[0] == 'extern' and len(vals) > 1 and toks[stmt[1]][0] == 'string':
                continue
            # A type alias has no linkage, but two files of one batch that give one alias name
            # to different types break it wherever it stands.
            alias = vals[0] == 'using' and len(vals) > 2 and vals[2] == '='
            if in_anon or vals[0] == 'static' or alias:
                group = len(result)
                for kind, name, extra in names_of_statement(toks, stmt):
                    if kind == 'decl':
                        extra = signature(toks, stmt, name)
                    result.append((kind, '::'.join(path + [name]), (extra, group)))
        return

    walk(0, False, [])
    return result, toks


def signature(toks, stmt, name):
    """For a function definition or declaration, its parameter list with the parameter names
    dropped; None for a variable."""
    vals = [toks[k][1] for k in stmt]
    kinds = [toks[k][0] for k in stmt]
    for j, v in enumerate(vals):
        if v == name and j + 1 < len(vals) and vals[j + 1] == '(':
            # a function if the statement ends in a body or ';' right after the ')' (+ qualifiers)
            d = 0
            for e in range(j + 1, len(vals)):
                if vals[e] == '(':
                    d += 1
                elif vals[e] == ')':
                    d -= 1
                    if d == 0:
                        break
            params = vals[j + 2:e]
            pk = kinds[j + 2:e]
            after = vals[e + 1:e + 4]
            if not after or after[0] not in ('{', ';', 'const', 'noexcept', '->'):
                return None
            if params and (pk[0] in ('num', 'string') or params[0] in ('true', 'false', 'nullptr', '-', '{')):
                return None
            # drop each parameter's name (the last identifier of each comma piece) and defaults
            pieces, cur, dd = [], [], 0
            for v, k in zip(params, pk):
                if v in ('(', '<', '['):
                    dd += 1
                elif v in (')', '>', ']'):
                    dd -= 1
                if v == ',' and dd == 0:
                    pieces.append(cur)
                    cur = []
                else:
                    cur.append((v, k))
            if cur:
                pieces.append(cur)
            sig = []
            for piece in pieces:
                if any(v == '=' for v, _ in piece):
                    piece = piece[:[v for v, _ in piece].index('=')]
                if len(piece) > 1 and piece[-1][1] == 'ident' and piece[-1][0] not in KEYWORDS:
                    piece = piece[:-1]
                sig.append(' '.join(v for v, _ in piece))
            return 'fn(' + ','.join(sig) + ')'
    return None


def scan(root):
    per_name = defaultdict(list)
    per_file = {}
    for dp, _, fs in os.walk(root):
        for f in sorted(fs):
            if not f.endswith('.cpp'):
                continue
            p = os.path.join(dp, f)
            text = open(p, encoding='utf-8', errors='surrogateescape').read()
            names, _ = file_names(text)
            seen = {}
            for kind, name, (extra, group) in names:
                if name in seen and seen[name][0] in ('type', 'enumtype') and kind == 'decl':
                    # a function that shares its name with the file's type hides it
                    seen[name] = ('both', extra, seen[name][2])
                    continue
                if name in seen and seen[name][0] == 'decl' and kind in ('type', 'enumtype'):
                    seen[name] = ('both', seen[name][1], seen[name][2])
                    continue
                seen.setdefault(name, (kind, extra, group))
            per_file[p] = seen
            for name, (kind, extra, group) in seen.items():
                per_name[name].append((p, kind, extra))
    clashes = {}
    for name, where in per_name.items():
        if len(where) < 2:
            continue
        # identical aliases may be declared again
        if all(k == 'alias' for _, k, _ in where) and len(set(e for _, _, e in where)) == 1:
            continue
        # functions of different parameter lists are overloads, not clashes
        if all(k == 'decl' and e for _, k, e in where):
            sigs = defaultdict(list)
            for p, _, e in where:
                sigs[e].append(p)
            files = [p for v in sigs.values() if len(v) > 1 for p in v]
            if not files:
                continue
            clashes[name] = files
            continue
        clashes[name] = [p for p, _, _ in where]
    return clashes, per_file



def main():
    status = 0
    for root in sys.argv[1:]:
        clashes, _ = scan(root)
        for name in sorted(clashes):
            files = ' '.join(sorted(os.path.relpath(p, root) for p in clashes[name]))
            print('%s: %s is defined at file scope in %s' % (root, name.split('::')[-1], files))
            status = 1
    return status


if __name__ == '__main__':
    sys.exit(main())
