// The owning list behind every record list of the model drivers (aliquots, payment forms,
// report kinds …): items live as long as the list, which the driver replaces when it reloads
// a table. Range-for and indexing give the records themselves.
#pragma once

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zorv {

template <class T>
class TFiscECFLista {
    using Store = std::vector<std::unique_ptr<T>>;

  public:
    template <class Base, class Item>
    class Iterator {
      public:
        explicit Iterator(Base it) : it_(it) {}
        Item& operator*() const { return **it_; }
        Item* operator->() const { return it_->get(); }
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return it_ == other.it_; }
        bool operator!=(const Iterator& other) const { return it_ != other.it_; }

      private:
        Base it_;
    };
    using iterator = Iterator<typename Store::iterator, T>;
    using const_iterator = Iterator<typename Store::const_iterator, const T>;

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    T& operator[](int index) { return *items_.at(static_cast<size_t>(index)); }
    const T& operator[](int index) const { return *items_.at(static_cast<size_t>(index)); }

    // A new record at the end of the list, owned by it.
    T& New() { return Add(std::make_unique<T>()); }
    T& Add(std::unique_ptr<T> item) {
        if (!item) throw std::invalid_argument("registro nulo");
        items_.push_back(std::move(item));
        return *items_.back();
    }
    void Clear() { items_.clear(); }

    iterator begin() { return iterator(items_.begin()); }
    iterator end() { return iterator(items_.end()); }
    const_iterator begin() const { return const_iterator(items_.begin()); }
    const_iterator end() const { return const_iterator(items_.end()); }

  private:
    Store items_;
};

}  // namespace zorv
