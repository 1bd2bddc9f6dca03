// The page's side of the window: it moves values between the controls and the core, which does
// every fold, analysis, fabrication, repair and search (wwcore.wasm, the same C++ as wwpass).
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const PageSize = 20;
  const RepairLimit = 10;
  const MaxFieldBytes = 64;

  let core = null;
  let passwordInput = '';  // the text whose fold is the password the analysis reads
  let updating = false;    // set while the page itself writes the state boxes
  const boxes = new Map();  // settings key -> check box
  const filters = new Map();  // settings key -> filter list
  const search = {pattern: '', filter: '{}', page: 0, count: 0};

  const field = $('Edit_Password');
  const bullet = $('Edit_Bullet');
  const encryption = $('ComboBox_Encryption');
  const realTime = $('CheckBox_RT_Fabrication');

  // ---- controls built from the core's table of flags ----

  let groupTable = [];

  function escape(text) {
    return text.replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);
  }

  // The group boxes as markup: one parse is much quicker than building each element, and the
  // boxes are on the critical path of a shared link.
  function groupMarkup(group, id, row) {
    return `<fieldset id="${id}${group.name}" class="group"><legend>${escape(group.caption)}` +
        `</legend>${group.flags.map(row).join('')}</fieldset>`;
  }

  function buildGroups(groups) {
    const ships = new Set(['BigViper', 'TwinBee']);
    // The window's order of group boxes: 鍵 仲間 飛び道具 アイテム 不明, then the two ships.
    const order = ['Key', 'Party', 'Weapon', 'Item', 'Unknown', 'BigViper', 'TwinBee'];
    groups.sort((a, b) => order.indexOf(a.name) - order.indexOf(b.name));
    // The window shows 謎Ａ above 謎Ｂ, the other way round from the record.
    const keys = groups.find((group) => group.name === 'Key').flags;
    const a = keys.findIndex((flag) => flag.key === 'KEY_UNKNOWN');
    const b = keys.findIndex((flag) => flag.key === 'KEY_DELETEOBJECT');
    if (a > b) {
      [keys[a], keys[b]] = [keys[b], keys[a]];
    }
    groupTable = groups;
    const box = (flag) => `<div class="check"><input type="checkbox" id="${flag.key}">` +
        `<label for="${flag.key}" id="Label_${flag.key}">${escape(flag.caption)}</label></div>`;
    const markup = (list) => list.map((group) => groupMarkup(group, 'GroupBox_', box)).join('');
    $('StateGroups').innerHTML = markup(groups.filter((group) => !ships.has(group.name)));
    $('ShipGroups').innerHTML = markup(groups.filter((group) => ships.has(group.name)));
    for (const group of groups) {
      for (const flag of group.flags) {
        boxes.set(flag.key, $(flag.key));
      }
    }
  }

  // The search filters wait until the 語呂合わせ tab is first opened.
  function buildFilters() {
    if (filters.size > 0) {
      return;
    }
    const filter = (flag) => `<div class="filter"><label for="Filter_${flag.key}">` +
        `${escape(flag.caption)}</label><select id="Filter_${flag.key}"><option value="">－` +
        '</option><option value="1">あり</option><option value="0">なし</option></select></div>';
    $('FilterGroups').innerHTML =
        groupTable.map((group) => groupMarkup(group, 'FilterBox_', filter)).join('');
    for (const group of groupTable) {
      for (const flag of group.flags) {
        filters.set(flag.key, $('Filter_' + flag.key));
      }
    }
  }

  // ---- warnings and colours ----

  function showLines(list, lines) {
    list.replaceChildren(...lines.map((line) => {
      const item = document.createElement('li');
      item.textContent = line;
      return item;
    }));
  }

  const fixedTargets = {
    Password: ['Label_Password', 'Edit_Password'],
    CheckSum: ['Label_CheckSum', 'Edit_CheckSum'],
    KeyGroup: ['GroupBox_Key'],
    BULLET: ['Label_Bullet', 'Edit_Bullet'],
  };
  const coloured = () => document.querySelectorAll('.error, .warning');

  function resetHighlights() {
    for (const element of coloured()) {
      element.classList.remove('error', 'warning');
    }
  }

  function setColour(ids, colour) {
    for (const id of ids) {
      $(id).classList.remove('error', 'warning');
      if (colour) {
        $(id).classList.add(colour);
      }
    }
  }

  // The core says which colour each target shows; a key box without a colour of its own shows
  // its group's, as in the window.
  function showMarks(marks) {
    const shown = JSON.parse(core.shownMarks(JSON.stringify(marks)));
    for (const [target, level] of Object.entries(shown)) {
      setColour(fixedTargets[target] || ['Label_' + target], level === 'Error' ? 'error' : 'warning');
    }
  }

  function showReport(record) {
    showLines($('ComboBox_Warning'), record.lines);
    resetHighlights();
    showMarks(record.marks);
  }

  // ---- state boxes ----

  function readState() {
    const state = {};
    for (const [key, box] of boxes) {
      state[key] = box.checked;
    }
    state.BULLET = Number(normalizeBulletField());
    state.ENCRYPTION = Number(encryption.value);
    return state;
  }

  function writeState(state) {
    updating = true;
    for (const [key, box] of boxes) {
      box.checked = state[key];
    }
    bullet.value = String(state.BULLET);
    normalizeBulletField();
    updating = false;
  }

  function normalizeBulletField() {
    const normal = JSON.parse(core.normalizeBullet(bullet.value));
    if (normal.was_empty) {
      bullet.classList.remove('error', 'warning');
    }
    bullet.value = normal.text;
    return normal.text;
  }

  // ---- the two directions ----

  function leavePasswordField() {
    const folded = JSON.parse(core.fold(field.value));
    passwordInput = field.value;
    field.value = folded.display;
  }

  function analysisOf(input) {
    return JSON.parse(core.analyze(input));
  }

  function analyze() {
    if (document.activeElement === field) {
      leavePasswordField();
    }
    const record = analysisOf(passwordInput);
    if (record.ok && record.state) {
      writeState(record.state);
      encryption.value = String(record.encryption);
      $('Edit_CheckSum').value = record.checksum_text;
    }
    showReport(record);
    if (record.separation_failed) {
      window.alert(record.lines.join('\n'));
    }
    setShareLink(record.password);
    showRepair(record.ok && record.score === 0 ? null : passwordInput);
    return record;
  }

  function fabricate() {
    const record = JSON.parse(core.fabricate(JSON.stringify(readState())));
    showReport(record);
    encryption.value = String(record.encryption);
    $('Edit_CheckSum').value = String(record.checksum);
    setColour(fixedTargets.CheckSum, null);
    setColour(fixedTargets.Password, record.has_error ? 'error' : null);
    field.value = record.display;
    passwordInput = record.password;
    setShareLink(record.password);
    showRepair(null);
    return record;
  }

  function realTimeRule() {
    if (realTime.checked && !updating) {
      fabricate();
    }
  }

  // ---- repair ----

  function editText(edit) {
    const q = (s) => '「' + s + '」';
    const at = edit.position + '文字目';
    let text;
    switch (edit.kind) {
      case 'swap':
        text = edit.position + '・' + (edit.position + 1) + '文字目の入れ替え' +
               q(edit.from + edit.to) + '→' + q(edit.to + edit.from);
        break;
      case 'insert':
        text = at + 'に' + q(edit.to) + 'を補う（抜け）';
        break;
      case 'delete':
        text = '入力の' + at + q(edit.from) + 'を除く（余分）';
        break;
      default:
        text = at + q(edit.from) + '→' + q(edit.to);
    }
    return edit.reason ? text + '（' + edit.reason + '）' : text;
  }

  // The display form with the letters the edits set marked.
  function markedDisplay(candidate) {
    const out = document.createElement('span');
    out.className = 'password';
    const changed = new Set(candidate.changed);
    const letters = Array.from(candidate.password);
    letters.forEach((letter, i) => {
      if (i === 5 || i === 10) {
        out.append('　');
      }
      if (changed.has(i + 1)) {
        const mark = document.createElement('mark');
        mark.textContent = letter;
        out.append(mark);
      } else {
        out.append(letter);
      }
    });
    return out;
  }

  function showRepair(input) {
    const section = $('Repair');
    if (input === null) {
      section.hidden = true;
      return;
    }
    const result = JSON.parse(core.repair(input, 2, RepairLimit));
    const list = $('Repair_List');
    list.replaceChildren();
    section.hidden = false;
    if (result.total === 0) {
      $('Repair_Note').textContent = '2 個以内の修正では、使えるパスワードが見つかりませんでした。';
      return;
    }
    $('Repair_Note').textContent = result.total > result.candidates.length ?
        `全部で ${result.total} 件のうち、先頭の ${result.candidates.length} 件です。` :
        `${result.total} 件`;
    for (const candidate of result.candidates) {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'candidate';
      button.append(markedDisplay(candidate));
      const head = document.createElement('span');
      head.className = 'meta';
      head.textContent = `コスト ${candidate.cost}・暗号化 ${candidate.encryption}` +
          (candidate.has_error ? '・エラーあり' : '');
      button.append(head);
      const edits = document.createElement('ul');
      edits.className = 'edits';
      for (const edit of candidate.edits) {
        const line = document.createElement('li');
        line.textContent = editText(edit);
        edits.append(line);
      }
      button.append(edits);
      button.addEventListener('click', () => loadPassword(candidate.display));
      item.append(button);
      list.append(item);
    }
  }

  // Puts a password into the field and analyses it, as typing it and pressing ↓解析 would.
  function loadPassword(text) {
    field.value = text;
    leavePasswordField();
    return analyze();
  }

  // ---- share link ----

  function setShareLink(password) {
    const hash = '#p=' + encodeURIComponent(password);
    $('Link_Share').href = hash;
    if (location.hash !== hash) {
      history.replaceState(null, '', hash);
    }
  }

  function passwordInHash() {
    const match = /^#p=(.*)$/.exec(location.hash);
    if (!match) {
      return null;
    }
    try {
      return decodeURIComponent(match[1]);
    } catch {
      return null;
    }
  }

  // ---- 語呂合わせ ----

  function filterJson() {
    const flags = {};
    for (const [key, select] of filters) {
      if (select.value !== '') {
        flags[key] = select.value === '1';
      }
    }
    const text = $('Filter_Bullet').value.trim();
    const filter = {flags};
    if (text !== '') {
      filter.bullet = /^[0-9]+$/.test(text) ? Number(text) : -1;
    }
    return JSON.stringify(filter);
  }

  function runSearch() {
    buildFilters();
    search.pattern = $('Edit_Pattern').value;
    search.filter = filterJson();
    const result = JSON.parse(core.searchCount(search.pattern, search.filter));
    showLines($('Search_Lines'), result.lines);
    search.count = result.ok ? result.count : 0;
    $('Search_Count').textContent = result.ok ? `${result.count} 件` : '';
    showSearchPage(0);
    return result;
  }

  function showSearchPage(page) {
    search.page = page;
    const list = $('Search_List');
    list.replaceChildren();
    const pages = Math.ceil(search.count / PageSize);
    $('Search_Page').textContent = pages > 0 ? `${page + 1} / ${pages} ページ` : '';
    $('Button_PreviousPage').disabled = page <= 0;
    $('Button_NextPage').disabled = page + 1 >= pages;
    if (search.count === 0) {
      return;
    }
    const result =
        JSON.parse(core.searchPage(search.pattern, search.filter, page * PageSize, PageSize));
    list.start = page * PageSize + 1;
    for (const match of result.matches) {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'match';
      const text = document.createElement('span');
      text.className = 'password';
      text.textContent = match.display;
      const meta = document.createElement('span');
      meta.className = 'meta';
      meta.textContent = `暗号化 ${match.encryption}` +
          (match.lines.length > 0 ? `・警告 ${match.lines.length} 件` : '');
      button.append(text, meta);
      button.addEventListener('click', () => {
        selectTab('Tab_Analysis');
        loadPassword(match.display);
      });
      item.append(button);
      list.append(item);
    }
  }

  // ---- tabs ----

  function selectTab(id) {
    if (id === 'Tab_PlayOnWords') {
      buildFilters();
    }
    for (const tab of document.querySelectorAll('[role=tab]')) {
      const selected = tab.id === id;
      tab.setAttribute('aria-selected', String(selected));
      tab.tabIndex = selected ? 0 : -1;
      $(tab.getAttribute('aria-controls')).hidden = !selected;
    }
  }

  // ---- wiring ----

  function keepFieldLength() {
    // The field holds at most 64 bytes of Shift_JIS text; the rest is refused.
    let chars = Array.from(field.value);
    if (core.sjisLength(field.value) <= MaxFieldBytes) {
      return;
    }
    while (chars.length > 0 && core.sjisLength(chars.join('')) > MaxFieldBytes) {
      chars.pop();
    }
    field.value = chars.join('');
  }

  function wire() {
    field.addEventListener('focus', () => setColour(fixedTargets.Password, null));
    field.addEventListener('blur', leavePasswordField);
    field.addEventListener('input', (event) => {
      if (!event.isComposing) {
        keepFieldLength();
      }
    });
    field.addEventListener('compositionend', keepFieldLength);
    field.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' && !event.isComposing) {
        analyze();
      }
    });
    $('Button_Analysis').addEventListener('click', analyze);
    $('Button_Fabrication').addEventListener('click', fabricate);
    realTime.addEventListener('change', realTimeRule);
    for (const box of boxes.values()) {
      box.addEventListener('change', realTimeRule);
    }
    encryption.addEventListener('change', realTimeRule);

    bullet.addEventListener('focus', () => setColour(fixedTargets.BULLET, null));
    bullet.addEventListener('beforeinput', (event) => {
      // Typed keys are digits only; pasted text is let through and normalized on leaving.
      if (event.inputType === 'insertText' && /[^0-9]/.test(event.data || '')) {
        event.preventDefault();
      }
    });
    bullet.addEventListener('blur', () => {
      normalizeBulletField();
      realTimeRule();
    });

    $('Button_CopyShare').addEventListener('click', () => {
      navigator.clipboard?.writeText($('Link_Share').href);
    });
    window.addEventListener('hashchange', () => {
      const password = passwordInHash();
      if (password !== null && password !== passwordInput) {
        loadPassword(password);
      }
    });

    for (const tab of document.querySelectorAll('[role=tab]')) {
      tab.addEventListener('click', () => selectTab(tab.id));
    }
    $('Button_Search').addEventListener('click', runSearch);
    $('Edit_Pattern').addEventListener('keydown', (event) => {
      if (event.key === 'Enter' && !event.isComposing) {
        runSearch();
      }
    });
    $('Button_PreviousPage').addEventListener('click', () => showSearchPage(search.page - 1));
    $('Button_NextPage').addEventListener('click', () => showSearchPage(search.page + 1));
  }

  async function start() {
    core = await createWwCore({
      // The module compiled by the page's head, so that nothing waits for a second download.
      instantiateWasm(imports, receive) {
        window.wwCoreModule.then((module) => WebAssembly.instantiate(module, imports)
            .then((instance) => receive(instance, module)));
        return {};
      },
    });
    performance.mark('ww-core-ready');
    buildGroups(JSON.parse(core.flagTable()));
    wire();
    const shared = passwordInHash();
    if (shared !== null) {
      loadPassword(shared);
    } else {
      fabricate();
    }
    // For the browser tests and the measurements: the same calls the controls make.
    window.wwPage = {analysisOf, fabricate, loadPassword, runSearch, core, shownAt: performance.now()};
    document.documentElement.dataset.ready = 'true';
  }

  start();
})();
