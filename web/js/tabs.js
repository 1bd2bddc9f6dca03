// The two tabs as a WAI-ARIA tab list: a click, or the arrow keys, Home and End on the focused tab.
import {$} from './dom.js';

export function selectTab(id, onSelect) {
  for (const tab of document.querySelectorAll('[role=tab]')) {
    const selected = tab.id === id;
    tab.setAttribute('aria-selected', String(selected));
    tab.tabIndex = selected ? 0 : -1;
    $(tab.getAttribute('aria-controls')).hidden = !selected;
  }
  onSelect(id);
}

export function wireTabs(onSelect) {
  const tabs = Array.from(document.querySelectorAll('[role=tab]'));
  for (const tab of tabs) {
    tab.addEventListener('click', () => selectTab(tab.id, onSelect));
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
      selectTab(tabs[next].id, onSelect);
      tabs[next].focus();
    });
  }
}
