// The two tabs as a WAI-ARIA tab list: a click, or the arrow keys, Home and End on the focused tab.
import {$} from './dom.js';

let onSelected = () => {};  // what the page does when a tab is chosen

export function selectTab(id) {
  const changed = selectedTab() !== id;
  for (const tab of document.querySelectorAll('[role=tab]')) {
    const selected = tab.id === id;
    tab.setAttribute('aria-selected', String(selected));
    tab.tabIndex = selected ? 0 : -1;
    $(tab.getAttribute('aria-controls')).hidden = !selected;
  }
  onSelected(id, changed);
}

// The id of the tab shown now.
export function selectedTab() {
  return document.querySelector('[role=tab][aria-selected=true]').id;
}

// `onSelect` runs with the tab's id each time a tab is chosen, by the player or the page, and
// whether another tab was shown before.
export function wireTabs(onSelect) {
  onSelected = onSelect;
  const tabs = Array.from(document.querySelectorAll('[role=tab]'));
  for (const tab of tabs) {
    tab.addEventListener('click', () => selectTab(tab.id));
    tab.addEventListener('keydown', (event) => {
      const at = tabs.indexOf(tab);
      const next = {
        ArrowRight: (at + 1) % tabs.length,
        ArrowLeft: (at + tabs.length - 1) % tabs.length,
        Home: 0,
        End: tabs.length - 1,
      }[event.key];
      if (next === undefined) {
        return;
      }
      event.preventDefault();
      selectTab(tabs[next].id);
      tabs[next].focus();
    });
  }
}
