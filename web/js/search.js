// 語呂合わせ: every password that fits a pattern of letters and unread places (from the first
// letter, or a word at any position it can stand in), filtered by the state, counted and shown
// a page at a time.
import {$, grouped, setNote, setWordNote, showLines} from './dom.js';
import {coreCall} from './core.js';
import {boxNameMarkup, formLimits, groupMarkup, groupTable, readNumber} from './state_form.js';
import {counted, onLanguageChange, putWord, word} from './words.js';

const filters = new Map();  // settings key -> filter list
const search = {pattern: '', filter: '{}', page: 0, count: 0, load: null};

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

function matchButton(match, load) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'match';
  const text = document.createElement('span');
  text.className = 'password';
  text.textContent = match.display;
  const meta = document.createElement('span');
  meta.className = 'meta';
  meta.textContent = word('page.search.meta', {encryption: match.encryption}) +
      (match.lines.length > 0 ? counted('page.search.warnings', match.lines.length) : '');
  const summary = document.createElement('span');
  summary.className = 'meta summary';
  summary.textContent = match.summary;
  button.append(text, meta, summary);
  button.addEventListener('click', () => load(match.display));
  return button;
}

export function showSearchPage(page, load) {
  search.page = page;
  const list = $('Search_List');
  list.replaceChildren();
  const pageSize = formLimits.search_page_size;
  const pages = Math.ceil(search.count / pageSize);
  if (pages > 0) {
    putWord($('Search_Page'), 'page.search.page', {page: grouped(page + 1), pages: grouped(pages)});
  } else {
    $('Search_Page').textContent = '';
  }
  $('Button_PreviousPage').disabled = page <= 0;
  $('Button_NextPage').disabled = page + 1 >= pages;
  if (search.count === 0) {
    return;
  }
  const result = coreCall('searchPage', search.pattern, search.filter, page * pageSize, pageSize);
  list.start = page * pageSize + 1;
  list.replaceChildren(...result.matches.map((match) => {
    const item = document.createElement('li');
    item.append(matchButton(match, load));
    return item;
  }));
}

export function runSearch(load) {
  buildFilters();
  const filter = filterJson();
  if (filter === null) {
    return null;
  }
  search.pattern = $('Edit_Pattern').value;
  search.filter = filter;
  search.page = 0;
  search.load = load;
  return showSearch();
}

// The count and the page of the search last run, in the page's language.
function showSearch() {
  const load = search.load;
  const result = coreCall('searchCount', search.pattern, search.filter);
  showLines($('Search_Lines'), result.lines);
  $('Search_Notes').replaceChildren(...result.notes.map((note) => {
    const item = document.createElement('li');
    item.textContent = note;
    return item;
  }));
  search.count = result.ok ? result.count : 0;
  $('Search_Count').textContent = result.ok ?
    word('page.count.found', {count: grouped(result.count)}) : '';
  showSearchPage(search.page, load);
  return result;
}

// A search shown in one language is shown again, at the same page, in the other.
onLanguageChange(() => {
  if (search.load !== null) {
    showSearch();
  }
});

// 次へ and 前へ: the new page from its top.
export function turnPage(step, load) {
  showSearchPage(search.page + step, load);
  $('Search_Count').scrollIntoView({block: 'start'});
}
