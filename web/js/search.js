// 語呂合わせ: every password that fits a pattern of letters and unread places (from the first
// letter, or a word at any position it can stand in), filtered by the state, counted and shown
// a page at a time.
import {$, grouped, setNote, setWordNote, showLines} from './dom.js';
import {askSearch, cancelSearch, SearchCancelled} from './search_channel.js';
import {boxNameMarkup, formLimits, groupMarkup, groupTable, readNumber} from './state_form.js';
import {coreLanguage, counted, onLanguageChange, putWord, word} from './words.js';

const filters = new Map();  // settings key -> filter list
const search = {pattern: '', filter: '{}', page: 0, count: 0, ok: false, load: null, shown: false};

// The filters wait until the 語呂合わせ tab is first opened.
export function buildFilters() {
  if (filters.size > 0) {
    return;
  }
  const choice = (value, key) => `<option value="${value}" data-word="${key}">${word(key)}</option>`;
  const filter = (flag) => `<div class="filter"><label for="Filter_${flag.key}">` +
      `${boxNameMarkup(flag)}</label><select id="Filter_${flag.key}">` +
      choice('', 'page.filter.any') + choice('1', 'page.filter.on') + choice('0', 'page.filter.off') +
      '</select></div>';
  $('FilterGroups').innerHTML =
      groupTable.map((group) => groupMarkup(group, 'FilterBox_', filter)).join('');
  for (const group of groupTable) {
    for (const flag of group.flags) {
      filters.set(flag.key, $('Filter_' + flag.key));
    }
  }
}

// The filter as the core reads it, or null (with a message) when the bullet is no number. The
// core judges the rest (a count a password cannot hold, for one) as wwpass does.
function filterJson() {
  const flags = {};
  for (const [key, select] of filters) {
    if (select.value !== '') {
      flags[key] = select.value === '1';
    }
  }
  const field = $('Filter_Bullet');
  const text = readNumber(field.value);
  if (text === null || text === '-') {
    setWordNote('FilterBullet_Note', 'page.bullet.not_number');
    field.setAttribute('aria-invalid', 'true');
    return null;
  }
  setNote('FilterBullet_Note', '');
  field.removeAttribute('aria-invalid');
  field.value = text;
  const filter = {flags, anywhere: $('Radio_Anywhere').checked};
  if (text !== '') {
    filter.bullet = Number(text);
  }
  return JSON.stringify(filter);
}

// The password with the word found anywhere marked where it sits, as the core parts it.
function passwordMarkup(match) {
  const text = document.createElement('span');
  text.className = 'password';
  text.append(...match.display_parts.map((part) => {
    if (!part.word) {
      return part.text;
    }
    const mark = document.createElement('mark');
    mark.textContent = part.text;
    return mark;
  }));
  return text;
}

function matchButton(match, load) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'match';
  const meta = document.createElement('span');
  meta.className = 'meta';
  meta.textContent = word('page.search.meta', {encryption: match.encryption}) +
      (match.lines.length > 0 ? counted('page.search.warnings', match.lines.length) : '');
  const summary = document.createElement('span');
  summary.className = 'meta summary';
  summary.textContent = match.summary;
  button.append(passwordMarkup(match), meta, summary);
  button.addEventListener('click', () => load(match.display));
  return button;
}

// Each count the core gave, by pattern and filter: a count does not depend on the language, and
// a search run again, or shown again in the other language, is not counted again.
const counts = new Map();
// Each search run or page turned takes the next number; what an older one answers is dropped.
let latest = 0;
// The search whose answer is awaited, with the timer that shows it is working.
let running = null;

// After this long a search says that it is working and offers to stop.
const BusyDelayMs = 100;

function showBusy(shown) {
  $('Search_Busy').hidden = !shown;
}

// The list is busy from the moment a search is asked until its answer is shown or it stops.
function markRunning(runs) {
  if (runs) {
    $('Search_List').setAttribute('aria-busy', 'true');
  } else {
    $('Search_List').removeAttribute('aria-busy');
  }
}

function showPager(page) {
  const pageSize = formLimits.search_page_size;
  const pages = Math.ceil(search.count / pageSize);
  if (pages > 0) {
    putWord($('Search_Page'), 'page.search.page', {page: grouped(page + 1), pages: grouped(pages)});
  } else {
    $('Search_Page').textContent = '';
  }
  $('Button_PreviousPage').disabled = page <= 0;
  $('Button_NextPage').disabled = page + 1 >= pages;
}

function showLinesAndNotes(answer) {
  showLines($('Search_Lines'), answer.lines);
  $('Search_Notes').replaceChildren(...answer.notes.map((note) => {
    const item = document.createElement('li');
    item.textContent = note;
    return item;
  }));
}

// The count, or nothing, in words that a language switch rewrites; never a stopped search's.
function showCount(ok) {
  const shown = $('Search_Count');
  if (ok) {
    putWord(shown, 'page.count.found', {count: grouped(search.count)});
  } else {
    shown.textContent = '';
    delete shown.dataset.word;
    delete shown.dataset.wordValues;
  }
}

function showMatches(answer, page, load) {
  const list = $('Search_List');
  list.start = page * formLimits.search_page_size + 1;
  list.replaceChildren(...answer.matches.map((match) => {
    const item = document.createElement('li');
    item.append(matchButton(match, load));
    return item;
  }));
}

// Asks the core for `page` of the search last run (counting it first when no count is kept) and
// shows it in the page's language; the list is replaced only when the answer is there.
async function showSearch(page) {
  const number = ++latest;
  const asked = {pattern: search.pattern, filter: search.filter};
  const key = JSON.stringify([asked.pattern, asked.filter]);
  const timer = window.setTimeout(() => showBusy(true), BusyDelayMs);
  running = {number, timer};
  markRunning(true);
  const pageSize = formLimits.search_page_size;
  try {
    let kept = counts.get(key);
    if (kept === undefined) {
      const answer = await askSearch('searchCount', {...asked, language: coreLanguage()});
      kept = {ok: answer.ok, count: answer.ok ? answer.count : 0};
      if (answer.ok) {
        counts.set(key, kept);
      }
    }
    let language;
    let answer;
    // A language chosen while the page was on its way asks it again in that language.
    do {
      language = coreLanguage();
      answer = await askSearch('searchPage', {...asked, language, offset: page * pageSize,
        limit: kept.ok && kept.count > 0 ? pageSize : 0});
    } while (language !== coreLanguage() && number === latest);
    if (number !== latest) {
      return answer;
    }
    search.page = page;
    search.count = kept.count;
    search.ok = kept.ok;
    search.shown = true;
    showLinesAndNotes(answer);
    showCount(kept.ok);
    showPager(page);
    showMatches(answer, page, search.load);
    return answer;
  } catch (error) {
    if (!(error instanceof SearchCancelled) && number === latest) {
      showLines($('Search_Lines'), [String(error.message)], ['error']);
    }
    return null;
  } finally {
    window.clearTimeout(timer);
    if (number === latest) {
      running = null;
      showBusy(false);
      markRunning(false);
    }
  }
}

export function showSearchPage(page, load) {
  search.load = load;
  return showSearch(page);
}

// A new search stops the one still running.
export function runSearch(load) {
  buildFilters();
  const filter = filterJson();
  if (filter === null) {
    return Promise.resolve(null);
  }
  cancelSearch();
  search.pattern = $('Edit_Pattern').value;
  search.filter = filter;
  search.load = load;
  search.shown = false;
  showCount(false);
  return showSearch(0);
}

// 中止, or leaving the tab: the search still running stops, and the page says so.
export function stopSearch() {
  if (running === null) {
    return;
  }
  window.clearTimeout(running.timer);
  running = null;
  ++latest;
  cancelSearch();
  showBusy(false);
  markRunning(false);
  putWord($('Search_Count'), 'page.search.cancelled');
}

// A search shown in one language is shown again, at the same page, in the other: its count is
// kept, only its words are asked again.
onLanguageChange(() => {
  if (search.shown && running === null) {
    showPager(search.page);
    showSearch(search.page);
  }
});

// 次へ and 前へ: the new page from its top.
export function turnPage(step, load) {
  const shown = showSearchPage(search.page + step, load);
  $('Search_Count').scrollIntoView({block: 'start'});
  return shown;
}
